# The level simulator as a program: a short script's exit status and state line, a script line it
# cannot read (status 2) and a level file that is not a level (status 3).
if(BRIXEL_FUZZ)
  return()
endif()

set(BRIXEL_SIM_TESTS ${CMAKE_SOURCE_DIR}/tests/sim)
function(brixel_sim_test name status)
  cmake_parse_arguments(T "" "OUT;ERR" "ARGS" ${ARGN})
  # A list would split into separate test arguments; the check script splits it again.
  string(REPLACE ";" "|" args "${T_ARGS}")
  set(defs -DSIM=$<TARGET_FILE:brixel-sim> "-DARGS=${args}" -DSTATUS=${status})
  if(T_OUT)
    list(APPEND defs "-DOUT_REGEX=${T_OUT}")
  endif()
  if(T_ERR)
    list(APPEND defs "-DERR_REGEX=${T_ERR}")
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${BRIXEL_SIM_TESTS}/check_sim.cmake)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

brixel_sim_test(SimScriptTapSpendsAMove 0
  ARGS --level 1 --seed 1 --script ${BRIXEL_SIM_TESTS}/first_tap.txt
  OUT "\"limit\":19,.*\"gameStarted\":true,.*\"outcome\":\"playing\".*\"sounds\":\\[[^]]*\"CubePress\"")
brixel_sim_test(SimBadScriptLineIsStatus2 2
  ARGS --level 1 --script ${BRIXEL_SIM_TESTS}/bad_line.txt
  ERR "line 2")
brixel_sim_test(SimBrokenLevelFileIsStatus3 3
  ARGS --level ${BRIXEL_SIM_TESTS}/broken_level.json
  ERR "broken_level.json")
brixel_sim_test(SimMapScreenshotIsStatus0 0
  ARGS --map --map-progress 4 --frames 30 --screenshot ${CMAKE_BINARY_DIR}/sim_map.png
  OUT "saved .*sim_map.png")
brixel_sim_test(SimMapPressOfAMissingButtonIsStatus2 2
  ARGS --map --map-press 451 --frames 5
  ERR "no level button 451")
brixel_sim_test(SimProfilePrintsFrameTimesAfterTheScript 0
  ARGS --level 1 --seed 1 --script ${BRIXEL_SIM_TESTS}/first_tap.txt --profile --size 270 480
  OUT "\"outcome\":\"playing\"[^\n]*\n{\"frames\":[1-9][0-9]*,\"step\":{\"p50\":[0-9.]+,\"p90\":[0-9.]+,\"p99\":[0-9.]+,\"max\":[0-9.]+},\"draw\":{\"p50\":[0-9.]+,[^}]*},\"frame\":{\"p50\":[0-9.]+,[^}]*}}\n$")
brixel_sim_test(SimProfileSizeMustBeTwoNumbers 2
  ARGS --level 1 --profile --size 540 tall
  ERR "--size wants a width and a height")
# What the simulator cannot do it refuses, with status 2 and the reason.
brixel_sim_test(SimTapOffTheBoardIsStatus2 2
  ARGS --level 1 --script ${BRIXEL_SIM_TESTS}/off_board.txt
  ERR "line 2: tap 2147483647 3 is not a cell of the board")
brixel_sim_test(SimScriptThatIsAFolderIsStatus2 2
  ARGS --level 1 --script ${BRIXEL_SIM_TESTS}
  ERR "cannot be read")
brixel_sim_test(SimTinyFrameTimeIsStatus2 2
  ARGS --level 1 --dt 1e-9
  ERR "--dt wants seconds from 0.001 to 1")
brixel_sim_test(SimMapProgressBeyondTheBoundIsStatus2 2
  ARGS --map --map-progress 100000000
  ERR "--map-progress wants a level number from 1 to 451")
