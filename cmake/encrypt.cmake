# Encrypted JSON resources: each listed source asset is encrypted under the key and IV texts of
# assets/Data/app_settings.json into the build's asset folder, without its extension, where it
# shadows the plain source file. Fuzz builds package no assets: their instrumented engine library
# cannot link ordinary tools.
if(BRIXEL_FUZZ)
  return()
endif()

add_executable(brixel_encrypt_resource tools/encrypt_resource.cpp src/services/AesUtil.cpp
  src/services/AppSettings.cpp)
target_link_libraries(brixel_encrypt_resource PRIVATE brixel_host)

set(BRIXEL_APP_SETTINGS ${CMAKE_SOURCE_DIR}/assets/Data/app_settings.json)
set(BRIXEL_ENCRYPTED_SOURCES)
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/game_configuration.json)
  list(APPEND BRIXEL_ENCRYPTED_SOURCES game_configuration.json)
endif()

set(BRIXEL_ENCRYPTED_OUTPUTS)
foreach(resource ${BRIXEL_ENCRYPTED_SOURCES})
  string(REGEX REPLACE "\\.json$" "" stem ${resource})
  set(output ${CMAKE_BINARY_DIR}/assets/${stem})
  add_custom_command(
    OUTPUT ${output}
    COMMAND brixel_encrypt_resource ${BRIXEL_APP_SETTINGS} ${CMAKE_SOURCE_DIR}/assets/${resource} ${output}
    DEPENDS brixel_encrypt_resource ${BRIXEL_APP_SETTINGS} ${CMAKE_SOURCE_DIR}/assets/${resource}
    COMMENT "Encrypting ${resource}"
    VERBATIM)
  list(APPEND BRIXEL_ENCRYPTED_OUTPUTS ${output})
endforeach()
add_custom_target(brixel_encrypted ALL DEPENDS ${BRIXEL_ENCRYPTED_OUTPUTS})
add_dependencies(brixel_game brixel_encrypted)
