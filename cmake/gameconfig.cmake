# The game configuration table: assets/Data/GameConfig.proto is compiled by protoc into the game
# library, and the text source assets/Data/GameConfig.textproto is checked and packed into the
# zlib stream that the game loads as "Data/GameConfig" from the build's asset folder.
set(BRIXEL_CONFIG_PROTO ${CMAKE_SOURCE_DIR}/assets/Data/GameConfig.proto)
set(BRIXEL_CONFIG_GEN ${CMAKE_BINARY_DIR}/generated/config)
set(BRIXEL_CONFIG_PB ${BRIXEL_CONFIG_GEN}/GameConfig.pb.cc ${BRIXEL_CONFIG_GEN}/GameConfig.pb.h)
add_custom_command(
  OUTPUT ${BRIXEL_CONFIG_PB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIXEL_CONFIG_GEN}
  COMMAND protobuf::protoc --cpp_out=${BRIXEL_CONFIG_GEN} -I ${CMAKE_SOURCE_DIR}/assets/Data
          ${BRIXEL_CONFIG_PROTO}
  DEPENDS ${BRIXEL_CONFIG_PROTO}
  COMMENT "Compiling GameConfig.proto"
  VERBATIM)
# Generated code is not ours to keep warning-free.
set_source_files_properties(${BRIXEL_CONFIG_GEN}/GameConfig.pb.cc PROPERTIES COMPILE_OPTIONS -w)

# One small library for the message classes, shared by the game and the packer.
add_library(brixel_config_proto STATIC ${BRIXEL_CONFIG_GEN}/GameConfig.pb.cc)
target_include_directories(brixel_config_proto SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(brixel_config_proto PUBLIC protobuf::libprotobuf)
target_link_libraries(brixel_game PUBLIC brixel_config_proto)
add_dependencies(brixel_game brixel_config_proto)

# The decoder and the message classes steer the configuration fuzzer, so they are instrumented.
# Fuzz builds package no assets: their instrumented message classes cannot link ordinary tools.
if(BRIXEL_FUZZ)
  set_source_files_properties(src/config/ZorvoConfig.cpp TARGET_DIRECTORY brixel_game
    PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
  set_source_files_properties(${BRIXEL_CONFIG_GEN}/GameConfig.pb.cc
    PROPERTIES COMPILE_OPTIONS "-w;-fsanitize=fuzzer-no-link")
  return()
endif()

add_executable(brixel_configpack tools/configpack.cpp)
target_link_libraries(brixel_configpack PRIVATE brixel_config_proto ZLIB::ZLIB)

set(BRIXEL_CONFIG_SOURCE ${CMAKE_SOURCE_DIR}/assets/Data/GameConfig.textproto)
set(BRIXEL_CONFIG_OUTPUT ${CMAKE_BINARY_DIR}/assets/Data/GameConfig)
add_custom_command(
  OUTPUT ${BRIXEL_CONFIG_OUTPUT}
  COMMAND brixel_configpack ${BRIXEL_CONFIG_SOURCE} ${BRIXEL_CONFIG_OUTPUT}
  DEPENDS brixel_configpack ${BRIXEL_CONFIG_SOURCE}
  COMMENT "Packing the configuration table Data/GameConfig"
  VERBATIM)
add_custom_target(brixel_gameconfig ALL DEPENDS ${BRIXEL_CONFIG_OUTPUT})
add_dependencies(brixel_game brixel_gameconfig)


# The packer refuses tables the reward screens could not show.
set(BRIXEL_CONFIGPACK_CASES
  "ZeroStarBox|starCnt: 6 |starCnt: 0 |needs a starCnt above 0"
  "SevenSegments|rewardLuckys { uId: 8 RewardTypes: 7 value: 1 weight: 4 }||needs 8 segments"
  "SegmentOutOfPlace|uId: 2 RewardTypes: 4|uId: 5 RewardTypes: 4|must have uId 2"
  "UnknownBooster|rewards { RewardBoosterType: 3 RewardValue: 1 }|rewards { RewardBoosterType: 4 RewardValue: 1 }|names booster kind 4"
  "FourBoostersAndTheCoins|rewards { RewardBoosterType: 3 RewardValue: 1 }|rewards { RewardBoosterType: 3 RewardValue: 1 } rewards { RewardBoosterType: 1 RewardValue: 1 }|more boosters than the box screen has slots"
  "MissingRequiredField|  ITEM_COIN: 1\n||ITEM_COIN"
  "NegativeWeight|uId: 8 RewardTypes: 7 value: 1 weight: 4|uId: 8 RewardTypes: 7 value: 1 weight: -4|negative weight")
foreach(case ${BRIXEL_CONFIGPACK_CASES})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 from)
  list(GET parts 2 to)
  list(GET parts 3 regex)
  string(REPLACE "\\n" "\n" from "${from}")
  set(work ${CMAKE_BINARY_DIR}/configpack_tests/${name})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ConfigPackRefuses${name}
    COMMAND ${CMAKE_COMMAND} -DPACK=$<TARGET_FILE:brixel_configpack> -DSOURCE=${BRIXEL_CONFIG_SOURCE}
            -DWORK=${work} "-DFROM=${from}" "-DTO=${to}" "-DERR_REGEX=${regex}"
            -P ${CMAKE_SOURCE_DIR}/tests/config/check_configpack.cmake)
endforeach()

# A write that fails (here: no room for even one byte) fails the packer and leaves no output behind.
set(work ${CMAKE_BINARY_DIR}/configpack_tests/FailedWrite)
file(MAKE_DIRECTORY ${work})
add_test(NAME ConfigPackReportsAFailedWrite
  COMMAND sh -c "rm -f \"$2\"*; trap '' XFSZ; ulimit -f 0; ! \"$0\" \"$1\" \"$2\" && test ! -e \"$2\""
          $<TARGET_FILE:brixel_configpack> ${BRIXEL_CONFIG_SOURCE} ${work}/GameConfig)
