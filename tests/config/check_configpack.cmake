# Packs the shipped table source with one text replaced (FROM -> TO) and expects the packer to refuse
# it with a message matching ERR_REGEX.
file(READ ${SOURCE} text)
string(FIND "${text}" "${FROM}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the table source no longer contains '${FROM}'")
endif()
string(REPLACE "${FROM}" "${TO}" text "${text}")
file(WRITE ${WORK}/GameConfig.textproto "${text}")
execute_process(COMMAND ${PACK} ${WORK}/GameConfig.textproto ${WORK}/GameConfig
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "the packer accepted the table with '${FROM}' replaced by '${TO}'")
endif()
if(NOT err MATCHES "${ERR_REGEX}")
  message(FATAL_ERROR "the packer's message does not match ${ERR_REGEX}:\n${err}")
endif()
