# The two commands: `make run` plays the game, `make test` builds and runs every test.
SHELL := /bin/bash
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# clang by default: g++ 12 destroys temporaries of a co_await expression twice, and the engine
# runs on coroutines (ARCHITECTURE.md, "The frame"). Android builds use clang too.
# `make test CXX=g++ CC=gcc` still builds with g++.
ifeq ($(origin CXX),default)
CXX := clang++
endif
ifeq ($(origin CC),default)
CC := clang
endif
COMPILERS = -DCMAKE_CXX_COMPILER=$(CXX) -DCMAKE_C_COMPILER=$(CC)

.PHONY: deps configure build run test sanitize tsan bench sim clean format format-check lint levels-report fuzz soak killtest web web-serve test-web

deps:
	@bash tools/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(COMPILERS) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/brixel

test: build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -DBRIXEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(COMPILERS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# The suite under ThreadSanitizer in a folder of its own (clang, optimised, with debug lines): the
# drawing's band threads, the raster workers, the start-up rasters made ahead, the mixer's audio
# thread. Every test runs; the one that forks (the bot's worker processes) is clean under it too.
# A report fails its test (TSan's exit status 66).
TSAN_BUILD ?= build-tsan
tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DBRIXEL_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TSAN_OPTIONS=second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(JOBS)

# The reliability harness (README, "Reliability"). Each libFuzzer target runs SECONDS seconds (or
# RUNS executions, when given) in FUZZ_JOBS processes on a working copy of its seed corpus, with
# its dictionary when it has one (tools/fuzz.sh). Built at -O1 as libFuzzer builds are: the -O0 of a
# Debug build slows every run down.
FUZZ_BUILD ?= build-fuzz
SECONDS ?= 60
RUNS ?= 0
FUZZ_JOBS ?= 1
FUZZ_TARGETS = AdCallbackFuzz AesDecryptFuzz GameConfigFuzz InflateFuzz JsonRecordFuzz LevelFileFuzz plist \
  savefile LevelCheckFuzz HostPrefsFuzz LangFileFuzz NumberSettingsFuzz CommandLineFuzz
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DBRIXEL_FUZZ=ON -DBRIXEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@bash tools/fuzz.sh $(FUZZ_BUILD) $(SECONDS) $(RUNS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# Every shipped level x SOAK_SEEDS seeds by a random legal player under ASan and UBSan, the
# levels shared out to JOBS worker processes. Built at -O1 in a folder of its own (the suite's
# sanitizer build is at -O0): the soak is over ten thousand plays.
SOAK_BUILD ?= build-soak
SOAK_SEEDS ?= 23
SOAK_FIRST ?= 1
SOAK_LEVELS ?= $(words $(wildcard assets/Levels/*.json))
soak: deps
	@cmake -S . -B $(SOAK_BUILD) -DBRIXEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
	  -DCMAKE_C_FLAGS=-O1 $(COMPILERS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SOAK_BUILD) -j $(JOBS) --target brixel-soak
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./$(SOAK_BUILD)/brixel-soak --first-level $(SOAK_FIRST) --levels $(SOAK_LEVELS) --seeds $(SOAK_SEEDS) --jobs $(JOBS)

# KILLS rounds of scripted play, each with a SIGKILL at a random moment (72-85 % of them landed
# while the simulator still ran, so 1500 rounds make over a thousand kills); the saves are
# checked after each.
KILLS ?= 1500
killtest: build
	python3 tools/killtest.py ./$(BUILD)/brixel-sim $(KILLS) 4

# Layout is the repository's .clang-format; `make format` applies it, CI checks it.
SOURCES = git ls-files '*.cpp' '*.h' | grep -v '^tests/fixtures/'
format:
	@$(SOURCES) | xargs clang-format -i

format-check: deps
	@$(SOURCES) | xargs clang-format --dry-run -Werror
	@echo "format: every source is laid out by .clang-format"

# The checks in .clang-tidy over the game and the executables; any finding fails.
lint: build
	@run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '$(CURDIR)/(src|app)/.*\.cpp$$' > $(BUILD)/clang-tidy.log 2>&1 \
	  || { grep -E "(warning|error):" $(BUILD)/clang-tidy.log | sort -u; echo "lint: clang-tidy found the above"; exit 1; }
	@echo "lint: clang-tidy is clean"

bench: build
	./$(BUILD)/brixel_bench

# The planner plays every shipped level (LEVEL_PLAYS times), sets the star thresholds from its
# winning scores and draws docs/levels/curve.png and curve.csv, then the career of
# docs/levels/career.*; not part of `make test` (it takes a while).
LEVEL_PLAYS ?= 500
levels-report: build
	python3 tools/levels/report.py --plays $(LEVEL_PLAYS) --jobs $(JOBS)
	python3 tools/levels/career.py

# The browser build (tools/web): build-web/ holds the page; web-serve serves it on 127.0.0.1;
# test-web plays it in headless Chromium.
web:
	@BUILD=$(BUILD) JOBS=$(JOBS) CXX=$(CXX) CC=$(CC) bash tools/web/build.sh

web-serve:
	@python3 tools/web/serve.py

test-web: web
	@BUILD=$(BUILD) bash tools/web/test.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(SOAK_BUILD) $(FUZZ_BUILD) build-web
