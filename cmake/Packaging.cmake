# Packaging: `cpack` (run in the build folder) makes a Debian package of what
# `cmake --install` installs, with /usr as its prefix.

set(CPACK_PACKAGE_NAME tirvo)
set(CPACK_PACKAGE_VENDOR "Tirvo")
set(CPACK_PACKAGE_CONTACT "Tirvo developers <tirvo@tirvo.github.io>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tirvo developers <tirvo@tirvo.github.io>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tirvo.github.io")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "timed word-guessing game")
set(CPACK_PACKAGE_DESCRIPTION
  "Tirvo shows the first letter of a hidden five-letter word and gives you five
tries to type it, each against its own clock. Letters turn green, orange or
red; the seconds left are your score; three lives, four levels and a best
score for each.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tirvo)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binary links (SDL2, FreeType, fontconfig, giflib,
# libpng, the C++ runtime) come from dpkg-shlibdeps; the font the game draws
# with is a data package, so it is listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The help page opens with the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
