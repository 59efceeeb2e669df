# The kill test's own failure path: workers that cannot start the simulator fail the run, and it
# says how many of its rounds ran (it used to end "0 with problems" with every worker dead).
if(BRIXEL_FUZZ)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME KillTestFailsWhenItsWorkersCannotRun
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/killtest.py ${CMAKE_BINARY_DIR}/no-such-sim 2 1)
set_tests_properties(KillTestFailsWhenItsWorkersCannotRun PROPERTIES
  PASS_REGULAR_EXPRESSION "killtest: 0 of 2 rounds ran")
