# The test program replays whole levels through the built simulator.
if(BRIXEL_FUZZ)
  return()
endif()
target_compile_definitions(brixel_tests PRIVATE BRIXEL_SIM_PATH="$<TARGET_FILE:brixel-sim>")
add_dependencies(brixel_tests brixel-sim)
