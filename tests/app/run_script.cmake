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
# Every run has a folder of its own for the options store and the per-user files; a
# fixture folder named after the script (NAME.root) is that folder, as it stands.
get_filename_component(stem ${SCRIPT} NAME_WE)
if(IS_DIRECTORY ${WORK}/${stem}.root)
  set(ENV{TOV_PRODUCT_ROOT} ${WORK}/${stem}.root)
else()
  set(ENV{TOV_PRODUCT_ROOT} ${WORK}/root)
endif()
# A script that must fail says how: "#expect-failure TEXT" (TEXT in the program's report).
file(STRINGS ${SCRIPT} failure REGEX "^#expect-failure ")
execute_process(COMMAND ${PROGRAM} ${args} --script ${WORK}/${name}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result ERROR_VARIABLE errors)
message("${errors}")
if(failure)
  string(REGEX REPLACE "^#expect-failure " "" expected "${failure}")
  string(FIND "${errors}" "${expected}" at)
  if(NOT result EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "${name} should have failed (1) saying \"${expected}\", ended with ${result}")
  endif()
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "${name} failed (${result})")
endif()
