# add_form_program(NAME
#   TITLE        the program's title: its window class and the last part of its desktop id
#   MAN_SECTION  the section of its manual page, dist/NAME.SECTION.in; section 6 is games, which
#                install into FORM_INSTALL_GAMESDIR with their files under FORM_INSTALL_GAMESDATADIR
#   SOURCES      the window class and its features (everything but main.cpp)
#   ART_SOURCES  the picture and sound generator
#   ART_FILES    what the generator writes beside the executable
#   TEST_SOURCES the program's tests
#   SOAK_SOURCES its random soak (NAME_soak, label NAME-soak, which -L NAME and -L soak both find)
#   BENCH_SOURCES its benchmarks (NAME_bench, not a test)
#   SOUND        the program makes sounds: it links the sound library)
# Builds NAME from main.cpp and a static library of SOURCES that the tests link too, runs the art
# generator into the executable's folder, and installs the program with its files, its launcher,
# icons, metainfo and manual page (dist/ holds their templates). The tests are registered with
# CTest under the label NAME, named NAME.Suite.Test.
# A test or benchmark program of NAME's that starts it on the harness: it is told the program's
# data files (PROGRAM_FOLDER, where they are generated, and PROGRAM_DATA_FILES, the names installed
# with the program), so each test's folder holds those and nothing else of the build.
function(form_program_harness target name)
  get_property(files TARGET ${name}_artwork PROPERTY FORM_DATA_FILES)
  list(JOIN files " " names)
  target_compile_definitions(${target} PRIVATE PROGRAM_FOLDER="${CMAKE_CURRENT_BINARY_DIR}"
                                               PROGRAM_DATA_FILES="${names}")
  add_dependencies(${target} ${name}_artwork)
endfunction()

# The test program NAME_KIND of a program's tests, linked with the program's library and the harness,
# registered as NAME.Suite.Test under LABEL. A discovered test takes one value a property (a list
# would be split into further properties); the harness's main chooses the offscreen platform and the
# null sound driver itself.
function(form_program_tests name kind label timeout)
  add_executable(${name}_${kind} ${ARGN})
  target_link_libraries(${name}_${kind} PRIVATE ${name}_lib form_testing_main)
  form_program_harness(${name}_${kind} ${name})
  gtest_discover_tests(${name}_${kind}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${label} TIMEOUT ${timeout})
endfunction()

function(add_form_program name)
  cmake_parse_arguments(P "SOUND" "TITLE;MAN_SECTION" "SOURCES;ART_SOURCES;ART_FILES;TEST_SOURCES;SOAK_SOURCES;BENCH_SOURCES" ${ARGN})
  set(id "${FORM_APP_ID_PREFIX}.${P_TITLE}")
  set(dist "${CMAKE_CURRENT_SOURCE_DIR}/dist")
  # Where it installs: games as a system keeps them, the others as programs.
  if(P_MAN_SECTION STREQUAL "6")
    set(bin_dir "${FORM_INSTALL_GAMESDIR}")
    set(data_dir "${FORM_INSTALL_GAMESDATADIR}")
  else()
    set(bin_dir "${CMAKE_INSTALL_BINDIR}")
    set(data_dir "${CMAKE_INSTALL_DATADIR}")
  endif()

  set(outputs)
  foreach(f IN LISTS P_ART_FILES)
    list(APPEND outputs "${CMAKE_CURRENT_BINARY_DIR}/${f}")
  endforeach()
  set(theme_icons)
  foreach(size IN LISTS FORM_THEME_ICON_SIZES)
    list(APPEND theme_icons "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}.png")
  endforeach()
  add_executable(${name}_art ${P_ART_SOURCES})
  target_link_libraries(${name}_art PRIVATE Qt6::Gui form_art)
  add_custom_command(OUTPUT ${outputs} ${theme_icons}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:${name}_art> "${CMAKE_CURRENT_BINARY_DIR}"
    DEPENDS ${name}_art
    COMMENT "Generating the pictures and sounds of ${name}")

  # The manual page and the metainfo carry the version, the release date and where the files are
  # installed; the manual page is compressed as the desktop keeps them when gzip is there.
  set(PROGRAM_BIN_DIR "${bin_dir}")
  set(PROGRAM_DATA_DIR "${data_dir}/${name}")
  set(man "${CMAKE_CURRENT_BINARY_DIR}/${name}.${P_MAN_SECTION}")
  configure_file("${dist}/${name}.${P_MAN_SECTION}.in" "${man}" @ONLY)
  set(metainfo "${CMAKE_CURRENT_BINARY_DIR}/${id}.metainfo.xml")
  configure_file("${dist}/${id}.metainfo.xml.in" "${metainfo}" @ONLY)
  form_compressed("${man}" man_out "the manual page of ${name}")
  add_custom_target(${name}_artwork ALL DEPENDS ${outputs} ${theme_icons} "${man_out}")
  # What the program finds beside it, installed or under test: one list for both.
  foreach(f IN LISTS P_ART_FILES)
    if(f MATCHES " ")
      message(FATAL_ERROR "${name}: the data file \"${f}\" has a space in its name")
    endif()
  endforeach()
  set_property(TARGET ${name}_artwork PROPERTY FORM_DATA_FILES ${P_ART_FILES})

  add_library(${name}_lib STATIC ${P_SOURCES})
  target_include_directories(${name}_lib PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name}_lib PUBLIC form)
  target_compile_definitions(${name}_lib PUBLIC FORM_VERSION="${PROJECT_VERSION}")
  if(P_SOUND)
    target_link_libraries(${name}_lib PUBLIC form_sound)
  endif()

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  add_dependencies(${name} ${name}_artwork)

  install(TARGETS ${name} RUNTIME DESTINATION ${bin_dir})
  install(FILES ${outputs} DESTINATION ${data_dir}/${name})
  foreach(size IN LISTS FORM_THEME_ICON_SIZES)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}.png"
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME ${id}.png)
  endforeach()
  install(FILES "${metainfo}" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  install(FILES "${man_out}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${P_MAN_SECTION})
  # The launcher names the program by the path it is installed at, known only at install time, so a
  # menu entry works even where that bin/ folder is not on the PATH (~/.local/bin).
  install(CODE "set(FORM_LAUNCHER_IN [[${dist}/${id}.desktop.in]])
set(FORM_LAUNCHER_OUT [[${CMAKE_CURRENT_BINARY_DIR}/${id}.desktop]])
set(FORM_PROGRAM [[${name}]])
set(FORM_BINDIR [[${bin_dir}]])
set(FORM_APPLICATIONS_DIR [[${CMAKE_INSTALL_DATAROOTDIR}/applications]])")
  install(SCRIPT "${PROJECT_SOURCE_DIR}/cmake/InstallLauncher.cmake")

  if(BUILD_TESTING AND P_TEST_SOURCES)
    form_program_tests(${name} tests ${name} 300 ${P_TEST_SOURCES})
  endif()
  if(BUILD_TESTING AND P_SOAK_SOURCES)
    # A long run in one test: its time bound (FORM_SOAK_SECONDS) and the cutting down of a failure
    # (FORM_SOAK_SHRINK_SECONDS) stay well inside the timeout.
    form_program_tests(${name} soak ${name}-soak 900 ${P_SOAK_SOURCES})
  endif()

  if(BUILD_BENCHMARKS AND P_BENCH_SOURCES)
    add_executable(${name}_bench ${P_BENCH_SOURCES})
    target_link_libraries(${name}_bench PRIVATE ${name}_lib form_bench_main)
    form_program_harness(${name}_bench ${name})
  endif()
endfunction()

# form_compressed(FILE OUT_VAR WHAT): FILE compressed as a desktop keeps manual pages and changelogs
# (gzip -9n: no name, no time stamp) into the current build folder when gzip is there, else FILE
# itself; OUT_VAR is set to the one to install.
function(form_compressed file out_var what)
  if(FORM_GZIP)
    get_filename_component(base "${file}" NAME)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${base}.gz")
    add_custom_command(OUTPUT "${out}"
      COMMAND "${FORM_GZIP}" -9nc "${file}" > "${out}"
      DEPENDS "${file}"
      COMMENT "Compressing ${what}")
  else()
    set(out "${file}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()
