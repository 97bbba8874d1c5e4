# The Debian package of the four programs (`cpack -G DEB` in the build folder) and the source
# tarball (`cpack --config CPackSourceConfig.cmake`, or `make package_source`).
# The licence goes where Debian keeps a package's copyright, in the machine-readable form.
set(FORM_PACKAGE formprograms)
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
set(holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n+" "" licence_text "${licence}")
string(REGEX REPLACE "\n\n+" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text "${licence_text}")
file(WRITE "${PROJECT_BINARY_DIR}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${FORM_PACKAGE}\n\n"
  "Files: *\nCopyright: ${holder}\nLicense: Expat\nComment: the MIT licence (SPDX MIT), as in LICENSE\n\n"
  "License: Expat\n ${licence_text}\n")
install(FILES "${PROJECT_BINARY_DIR}/copyright" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${FORM_PACKAGE})
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${FORM_PACKAGE})
form_compressed("${FORM_CHANGELOG}" changelog "the changelog")
add_custom_target(changelog ALL DEPENDS "${changelog}")
install(FILES "${changelog}" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${FORM_PACKAGE})

set(CPACK_PACKAGE_NAME ${FORM_PACKAGE})
set(CPACK_PACKAGE_VENDOR "${FORM_DEVELOPERS}")
set(FORM_PACKAGE_MAINTAINER "${FORM_DEVELOPERS} <formprograms@users.noreply.invalid>"
  CACHE STRING "The Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${FORM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Radud casts runes from a grid of twenty-four and reads their meanings.
Orbalon is an arcade shooting game against a marching formation of invaders.
Brikkon is a bat-and-ball game against sheets of sixty-five blocks.
Horolux is an analogue desk clock with chimes, a daily alarm and a stop-watch.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
find_package(Git QUIET)
# Read by cpack for each package it makes: the time stamps, and the files of the source tarball.
configure_file("${PROJECT_SOURCE_DIR}/cmake/CPackProject.cmake.in" "${PROJECT_BINARY_DIR}/CPackProject.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackProject.cmake")

# The DEB generator installs under /usr. Two games and two programs share the package: its section
# is that of X programs, and the games lie in /usr/games as the games section would have them.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${FORM_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the faces the layouts' fonts map onto (without
# them "PRESENT" clips to "PRESEN"), the toolkit's platform plugins (X11), and SDL, which the sound
# library loads while a program sounds (at the version that has every function it uses).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-qpa-plugins, libsdl2-2.0-0 (>= 2.0.16)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")

# The source tarball: the files git tracks (all files but build trees, outside a git checkout),
# under one folder named for the package and its version.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${FORM_PACKAGE}-${PROJECT_VERSION}")
set(CPACK_SOURCE_IGNORE_FILES "")

include(CPack)
