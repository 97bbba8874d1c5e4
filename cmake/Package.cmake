# The Debian package of the four programs: `cpack -G DEB` in the build folder.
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

set(CPACK_PACKAGE_NAME ${FORM_PACKAGE})
set(CPACK_PACKAGE_VENDOR "The FormPrograms developers")
set(FORM_PACKAGE_MAINTAINER "The FormPrograms developers <formprograms@users.noreply.invalid>"
  CACHE STRING "The Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${FORM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Radud casts runes from a grid of twenty-four and reads their meanings.
Orbalon is an arcade shooting game against a marching formation of invaders.
Brikkon is a bat-and-ball game against sheets of sixty-five blocks.
Horolux is an analogue desk clock with chimes, a daily alarm and a stop-watch.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the faces the layouts' fonts map onto (without
# them "PRESENT" clips to "PRESEN") and the toolkit's platform plugins (X11).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")

include(CPack)
