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
  # The readers of the game's own files and options, the property lists and the ad bridge.
  set_source_files_properties(
    src/core/PList.cpp src/core/LangProxy.cpp src/ads/MopubWrapper.cpp src/ads/AdWrappers.cpp
    src/board/Level.cpp src/board/LevelCheck.cpp src/board/JsonFileLoader.cpp src/config/NumberConfig.cpp
    src/services/AppSettings.cpp src/services/AesUtil.cpp src/flow/CommandLine.cpp src/flow/SimScript.cpp
    TARGET_DIRECTORY brixel_game PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
endif()
