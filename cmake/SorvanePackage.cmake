# The Debian package of the program, built by CPack:
#   sorvane-config_<version>_<arch>.deb
# Only what `cmake --install` puts goes in: the program, desktop entry, icons,
# metainfo and manual page.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane-config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sorvane configuration tool developers")
set(CPACK_PACKAGE_CONTACT "Sorvane configuration tool developers <sorvane-config@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "settings editor for the shooting game Sorvane")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# Name_version_arch.deb, Debian's own file name.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small desktop program that edits Sorvane.inf, the settings file of the 2-D
shooting game Sorvane, in the game's folder: display and sound options, the
control style, and which buttons of the first joypad fire the six game
functions (shot, bomb, formation change forward and backward, screenshot,
pause). The desktop menu entry asks for the game's folder first.")
# The libraries come from dpkg-shlibdeps; the font is opened by name at run
# time, so it has to be asked for: the window's Japanese text needs it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")

include(CPack)
