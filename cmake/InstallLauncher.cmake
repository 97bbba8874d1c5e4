# Run at install time (see add_form_program): writes a program's launcher from its template with
# @EXEC@ as the absolute path the program is being installed at, and installs it.
# In: FORM_LAUNCHER_IN, FORM_LAUNCHER_OUT, FORM_PROGRAM, FORM_BINDIR, FORM_APPLICATIONS_DIR.
foreach(dir FORM_BINDIR FORM_APPLICATIONS_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(EXEC "${FORM_BINDIR}/${FORM_PROGRAM}")
if(EXEC MATCHES "[\"`$\\\\%\n]")
  # Characters a launcher's command line cannot carry plainly: leave finding it to the PATH.
  set(EXEC "${FORM_PROGRAM}")
elseif(NOT EXEC MATCHES "^[A-Za-z0-9/._+-]+$")
  set(EXEC "\"${EXEC}\"")
endif()
configure_file("${FORM_LAUNCHER_IN}" "${FORM_LAUNCHER_OUT}" @ONLY)
file(INSTALL "${FORM_LAUNCHER_OUT}" DESTINATION "${FORM_APPLICATIONS_DIR}")
