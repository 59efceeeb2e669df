# The two commands: `make run` plays the game, `make test` builds and runs every test.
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

.PHONY: deps configure build run test sanitize bench sim clean format format-check lint web web-serve test-web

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

# The browser build (tools/web): build-web/ holds the page; web-serve serves it on 127.0.0.1;
# test-web plays it in headless Chromium.
web:
	@BUILD=$(BUILD) JOBS=$(JOBS) CXX=$(CXX) CC=$(CC) bash tools/web/build.sh

web-serve:
	@python3 tools/web/serve.py

test-web: web
	@BUILD=$(BUILD) bash tools/web/test.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-web
