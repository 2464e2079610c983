# Runs one automation script in a fresh working folder holding the e2e fixtures.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB fixtures ${FIXTURES}/*)
file(COPY ${fixtures} DESTINATION ${WORK})
get_filename_component(name ${SCRIPT} NAME)
# The first line of a script may name the program's arguments: "#args --demo".
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(args "")
if(first MATCHES "^#args (.*)$")
  separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND ${PROGRAM} ${args} --script ${WORK}/${name}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${name} failed (${result})")
endif()
