# Runs brixel-sim with ARGS (a |-separated list) and checks its exit status against STATUS and, when given,
# its standard output against OUT_REGEX and its standard error against ERR_REGEX.
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND ${SIM} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "brixel-sim exited with ${status}, expected ${STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED OUT_REGEX AND NOT out MATCHES "${OUT_REGEX}")
  message(FATAL_ERROR "stdout does not match ${OUT_REGEX}:\n${out}")
endif()
if(DEFINED ERR_REGEX AND NOT err MATCHES "${ERR_REGEX}")
  message(FATAL_ERROR "stderr does not match ${ERR_REGEX}:\n${err}")
endif()
