# The include check: no file includes a layer above its own (src/LAYERS), and the check itself
# catches a planted upward include.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME IncludesPointDownTheLayers
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_SOURCE_DIR})
add_test(NAME LayerCheckCatchesAPlantedUpwardInclude
  COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DSOURCE=${CMAKE_SOURCE_DIR}
          -DWORK=${CMAKE_BINARY_DIR}/layer_plant -P ${CMAKE_SOURCE_DIR}/tests/layers/check_plant.cmake)
