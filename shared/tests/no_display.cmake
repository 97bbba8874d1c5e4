# Started where there is no display, a program says so in one line on standard error, names the
# display it tried, and exits with code 1 (not the toolkit's advice to reinstall and a core dump).
# Run as: cmake -DPROGRAM=path -P no_display.cmake
# Each case: what it is | the environment, "&" between settings | what the line says was tried (a
# regular expression; "." stands for the ";" that would split the list).
set(cases
  "no display at all|--unset=DISPLAY&--unset=WAYLAND_DISPLAY&--unset=QT_QPA_PLATFORM&--unset=XDG_SESSION_TYPE|the X display, but DISPLAY is not set"
  "an X display with no server|DISPLAY=:1023&--unset=WAYLAND_DISPLAY&--unset=QT_QPA_PLATFORM&--unset=XDG_SESSION_TYPE|the X display \":1023\" \\(DISPLAY\\)"
  "a Wayland desktop whose X server is gone|DISPLAY=:1023&WAYLAND_DISPLAY=no-such-wayland&XDG_RUNTIME_DIR=/tmp&XDG_SESSION_TYPE=wayland&--unset=QT_QPA_PLATFORM|the X display \":1023\" \\(DISPLAY\\), then the Wayland display \"no-such-wayland\" \\(WAYLAND_DISPLAY\\)"
  "Wayland and no X server|--unset=DISPLAY&WAYLAND_DISPLAY=no-such-wayland&XDG_RUNTIME_DIR=/tmp&--unset=XDG_SESSION_TYPE&--unset=QT_QPA_PLATFORM|the Wayland display \"no-such-wayland\" \\(WAYLAND_DISPLAY\\)"
  "a platform that does not exist|QT_QPA_PLATFORM=no-such-platform|the platform \"no-such-platform\". QT_QPA_PLATFORM is \"no-such-platform\"")
set(failed FALSE)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 what)
  list(GET parts 1 env)
  list(GET parts 2 expected)
  string(REPLACE "&" ";" env "${env}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PROGRAM}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines line_count)
  if(NOT rc EQUAL 1 OR NOT line_count EQUAL 1 OR
     NOT err MATCHES "^Blank needs a graphical display and could not open one: tried ${expected}\\.\n$")
    message(SEND_ERROR "${what}: exit ${rc}, standard error:\n${err}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "a start without a display was not reported as it should be")
endif()
