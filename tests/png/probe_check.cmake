# Runs the probe program the ways a user might and checks that it always
# exits with 0 and prints nothing.
# The first run keeps the environment as it is; the others have no display.
set(environment "")
foreach(arguments "" "" "--help" "-e;eins;zwei")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PROBE} ${arguments}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err INPUT_FILE /dev/null)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
    message(FATAL_ERROR "pngprobe ${arguments}: status ${status}, printed '${out}${err}'")
  endif()
  set(environment --unset=DISPLAY --unset=WAYLAND_DISPLAY)
endforeach()
message(STATUS "pngprobe exits 0 and prints nothing")
