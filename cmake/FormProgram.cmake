# add_form_program(NAME
#   SOURCES      the window class and its features (everything but main.cpp)
#   ART_SOURCES  the picture and sound generator
#   ART_FILES    what the generator writes beside the executable
#   TEST_SOURCES the program's tests
#   BENCH_SOURCES its benchmarks (NAME_bench, not a test))
# Builds NAME from main.cpp and a static library of SOURCES that the tests link too, runs the art
# generator into the executable's folder, installs both, and registers the tests with CTest.
function(add_form_program name)
  cmake_parse_arguments(P "" "" "SOURCES;ART_SOURCES;ART_FILES;TEST_SOURCES;BENCH_SOURCES" ${ARGN})

  set(outputs)
  foreach(f IN LISTS P_ART_FILES)
    list(APPEND outputs "${CMAKE_CURRENT_BINARY_DIR}/${f}")
  endforeach()
  add_executable(${name}_art ${P_ART_SOURCES})
  target_link_libraries(${name}_art PRIVATE Qt6::Gui form_art)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:${name}_art> "${CMAKE_CURRENT_BINARY_DIR}"
    DEPENDS ${name}_art
    COMMENT "Generating the pictures and sounds of ${name}")
  add_custom_target(${name}_artwork ALL DEPENDS ${outputs})

  add_library(${name}_lib STATIC ${P_SOURCES})
  target_include_directories(${name}_lib PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name}_lib PUBLIC form)

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  add_dependencies(${name} ${name}_artwork)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${outputs} DESTINATION ${CMAKE_INSTALL_DATADIR}/${name})

  if(P_TEST_SOURCES)
    add_executable(${name}_tests ${P_TEST_SOURCES})
    target_link_libraries(${name}_tests PRIVATE ${name}_lib form_testing_main)
    target_compile_definitions(${name}_tests PRIVATE PROGRAM_FILES="${CMAKE_CURRENT_BINARY_DIR}")
    add_dependencies(${name}_tests ${name}_artwork)
    gtest_discover_tests(${name}_tests
      DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
  endif()

  if(P_BENCH_SOURCES)
    add_executable(${name}_bench ${P_BENCH_SOURCES})
    target_link_libraries(${name}_bench PRIVATE ${name}_lib form_bench_main)
    target_compile_definitions(${name}_bench PRIVATE PROGRAM_FILES="${CMAKE_CURRENT_BINARY_DIR}")
    add_dependencies(${name}_bench ${name}_artwork)
  endif()
endfunction()
