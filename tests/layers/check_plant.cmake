# A copy of the real layer order with planted files: the engine including the game, the UI
# framework including a screen, player including its peer board, and a screen including what it
# may. The check must fail and name exactly the three bad includes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src/host ${WORK}/src/ui ${WORK}/src/screens ${WORK}/src/board ${WORK}/src/player)
file(COPY ${SOURCE}/src/LAYERS DESTINATION ${WORK}/src)
file(WRITE ${WORK}/src/host/Planted.h "#pragma once\n#include \"board/GameScene.h\"\n")
file(WRITE ${WORK}/src/ui/Planted.cpp "#include \"ui/BaseView.h\"\n#include \"screens/GameView.h\"\n")
file(WRITE ${WORK}/src/screens/Fine.cpp "#include \"ui/BaseView.h\"\n#include \"board/GameScene.h\"\n")
file(WRITE ${WORK}/src/player/Peer.cpp "#include \"board/Level.h\"\n")
execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/check_layers.py ${WORK} src
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes")
endif()
foreach(expected
    "src/host/Planted.h:2: includes \"board/GameScene.h\", a layer above"
    "src/ui/Planted.cpp:2: includes \"screens/GameView.h\", a layer above"
    "src/player/Peer.cpp:1: includes \"board/Level.h\", a peer")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not reported: ${expected}")
  endif()
endforeach()
string(FIND "${out}" "Fine.cpp" fine)
if(NOT fine EQUAL -1)
  message(FATAL_ERROR "a downward include was reported")
endif()
string(FIND "${out}" "layers: 3 include(s)" count)
if(count EQUAL -1)
  message(FATAL_ERROR "expected exactly three reports")
endif()
