# The Debian package: `cmake --workflow --preset package`, or `cpack` in any release build
# directory, writes pellix_<version>_<arch>.deb there, holding what cmake/PellixInstall.cmake
# installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellix)
set(CPACK_PACKAGE_VENDOR "Pellix developers")
set(CPACK_PACKAGE_CONTACT "${PELLIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
Pellix calculates the active filter of a three-way Linkwitz-Riley
24 dB/octave loudspeaker crossover: type the capacitors, the resistors and
the cut-off frequencies, and every Sallen-Key cell's components update as
you type. A second window shows where every part goes.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the Qt and C++ libraries the executable links. At run time Qt also loads
# the xcb platform plugin, which nothing links, and the windows ask for Liberation Sans where the
# fonts they name are missing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins")

include(CPack)
