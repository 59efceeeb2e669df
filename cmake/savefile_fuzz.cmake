# The save-file fuzzer steers by coverage, so the reader's own source is instrumented too (the
# host parsers are instrumented by fuzz.cmake).
if(BRIXEL_FUZZ)
  set_source_files_properties(src/player/PrefsManager.cpp TARGET_DIRECTORY brixel_game
    PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
endif()
