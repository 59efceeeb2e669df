# The sound synthesiser. The clips it makes are committed under assets/audio; the `sounds`
# target regenerates them after tools/sound/clips.json changes.
add_executable(brixel-synth ${CMAKE_SOURCE_DIR}/tools/sound/synth.cpp)
target_link_libraries(brixel-synth PRIVATE nlohmann_json::nlohmann_json)
add_custom_target(sounds
  COMMAND brixel-synth ${CMAKE_SOURCE_DIR}/tools/sound/clips.json ${CMAKE_SOURCE_DIR}/assets/audio
  DEPENDS brixel-synth
  COMMENT "Rendering the sound clips into assets/audio")

# The committed clips must be the ones clips.json makes (catches a parameter change that was
# not rendered, or a clip edited by hand).
add_test(NAME SoundClipsMatchTheirParameters
  COMMAND brixel-synth --check ${CMAKE_SOURCE_DIR}/tools/sound/clips.json ${CMAKE_SOURCE_DIR}/assets/audio)

# Likewise the pictures and their list must be what tools/art/make_art.py draws.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME ArtMatchesItsGenerator
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/art/make_art.py --check)
endif()
