# libFuzzer targets (fuzz/*.cpp) are declared by the root CMakeLists when BRIXEL_FUZZ is on.
# Here: insist on clang and give the parsers coverage instrumentation too, so the fuzzer is
# guided by the code it is meant to explore and not only by the small entry files. (Only the
# parser sources: clang 14 fails on some coroutine code with coverage plus UBSan.)
if(BRIXEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRIXEL_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  set_source_files_properties(
    src/host/Json.cpp src/host/Crypto.cpp src/host/Zlib.cpp src/host/Files.cpp src/host/Prefs.cpp
    TARGET_DIRECTORY brixel_host PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
endif()
