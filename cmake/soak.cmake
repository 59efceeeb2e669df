# The soak player (tools/soak), a tool like the packers: `make soak` builds it with the sanitizers.
if(BRIXEL_FUZZ)
  return()
endif()
add_executable(brixel-soak ${CMAKE_SOURCE_DIR}/tools/soak/soak.cpp)
target_link_libraries(brixel-soak PRIVATE brixel_game)
