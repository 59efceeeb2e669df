# The sound synthesiser. The clips it makes are committed under assets/audio; the `sounds`
# target regenerates them after tools/sound/clips.json changes.
add_executable(brixel-synth ${CMAKE_SOURCE_DIR}/tools/sound/synth.cpp)
target_link_libraries(brixel-synth PRIVATE nlohmann_json::nlohmann_json)
add_custom_target(sounds
  COMMAND brixel-synth ${CMAKE_SOURCE_DIR}/tools/sound/clips.json ${CMAKE_SOURCE_DIR}/assets/audio
  DEPENDS brixel-synth
  COMMENT "Rendering the sound clips into assets/audio")
