# libFuzzer targets (fuzz/*.cpp) are declared by the root CMakeLists when BRIXEL_FUZZ is on.
# Here: insist on clang and instrument the engine library too, so the fuzzer sees coverage of
# the parsers themselves and not only of the small entry files.
if(BRIXEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRIXEL_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  target_compile_options(brixel_host PRIVATE -fsanitize=fuzzer-no-link)
endif()
