# The level validator over every shipped level, as a test; `make levels-report` plays them.
if(BRIXEL_FUZZ)
  return()
endif()
add_executable(brixel-validate-levels ${CMAKE_SOURCE_DIR}/tools/levels/validate.cpp)
target_link_libraries(brixel-validate-levels PRIVATE brixel_game)
add_test(NAME ShippedLevelsAreValid COMMAND brixel-validate-levels ${CMAKE_SOURCE_DIR}/assets/Levels)
set_tests_properties(ShippedLevelsAreValid PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
