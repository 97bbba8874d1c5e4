# The flags a distribution builds its programs with, for builds made as they would be.
#
# Hardening (FORM_HARDENING, on unless the sanitizers are): the stack protector, _FORTIFY_SOURCE,
# stack clash protection, control-flow protection where the compiler has it, and read-only
# relocations bound at start. A packager's own flags (CXXFLAGS and LDFLAGS from dpkg-buildflags,
# which CMake reads on the first configure) come first and win: a flag goes in only when they say
# nothing about what it sets.
#
# Reproducible builds: the compiler writes the source and build folders into the debug data and
# into __FILE__ as "." and "build", so two builds of one tree in different folders give the same
# programs, down to their build ids.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

cmake_dependent_option(FORM_HARDENING "Build with the hardening flags of a distribution" ON "NOT SANITIZE;NOT FORM_FUZZ" OFF)
if(FORM_HARDENING)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" form_config)
  set(form_given " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${form_config}} ")
  set(form_given_link " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${form_config}} ")
  if(NOT form_given MATCHES " -f(no-)?stack-protector")
    add_compile_options(-fstack-protector-strong)
  endif()
  # _FORTIFY_SOURCE needs the optimizer: not in a Debug build. The compiler may define it already.
  if(NOT form_given MATCHES "_FORTIFY_SOURCE" AND form_given MATCHES " -O([1-3sgz]|fast)? ")
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3)
  endif()
  foreach(flag stack-clash-protection cf-protection)
    string(MAKE_C_IDENTIFIER "FORM_HAVE_${flag}" have)
    check_cxx_compiler_flag(-f${flag} ${have})
    if(${have} AND NOT form_given MATCHES " -f(no-)?${flag}")
      add_compile_options(-f${flag})
    endif()
  endforeach()
  foreach(keyword relro now)
    check_linker_flag(CXX "-Wl,-z,${keyword}" FORM_HAVE_Z_${keyword})
  endforeach()
  if(FORM_HAVE_Z_relro AND NOT form_given_link MATCHES "-z,?(no)?relro")
    add_link_options(-Wl,-z,relro)
  endif()
  if(FORM_HAVE_Z_now AND NOT form_given_link MATCHES "-z,?(now|lazy)")
    add_link_options(-Wl,-z,now)
  endif()
endif()

check_cxx_compiler_flag(-ffile-prefix-map=a=b FORM_HAVE_FILE_PREFIX_MAP)
if(FORM_HAVE_FILE_PREFIX_MAP)
  # The compiler tries the last map first, so a build folder inside the source tree is "build".
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()
