# The Debian package of the program, built by CPack:
#   sorvane-config_<version>_<arch>.deb
# Only what `cmake --install` puts goes in: the program, desktop entry, icons,
# metainfo, manual page, copyright file and changelog.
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
# A settings tool, not the game itself: Debian keeps "games" for games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small desktop program that edits Sorvane.inf, the settings file of the 2-D
shooting game Sorvane, in the game's folder: display and sound options, the
control style, and which buttons of the first joypad fire the six game
functions (shot, bomb, formation change forward and backward, screenshot,
pause). The desktop menu entry asks for the game's folder first.")
# The libraries come from dpkg-shlibdeps. What is only opened at run time has
# to be asked for by hand: the font (the window's Japanese text needs it),
# Qt's own translations (the folder chooser and Qt's other texts in the
# window's language) and SDL2, which the joypad layer loads when it starts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n, libsdl2-2.0-0")

include(CPack)
