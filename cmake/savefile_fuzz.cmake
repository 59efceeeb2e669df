# The save-file fuzzer steers by coverage, so the reader's own sources are compiled into it (the
# target is made later by the root list; its copies win over the libraries' at link).
if(BRIXEL_FUZZ)
  function(brixel_instrument_savefile_fuzzer)
    if(TARGET fuzz_savefile)
      target_sources(fuzz_savefile PRIVATE ${CMAKE_SOURCE_DIR}/src/flow/PrefsManager.cpp
        ${CMAKE_SOURCE_DIR}/src/host/Json.cpp)
    endif()
  endfunction()
  cmake_language(DEFER CALL brixel_instrument_savefile_fuzzer)
endif()
