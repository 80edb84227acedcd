# Installation, in the folders of cmake/InstallDirs.cmake: the game on the
# PATH, its help viewer and sound output module in a private folder, the help
# file with the architecture-independent data, the manual page, and from
# desktop/ the desktop entry, the AppStream metainfo and the theme icons.
#
#   <prefix>/<gamedir>/slidora
#   <prefix>/<privatedir>/{slidora-help, libslidora_sound_output.so}
#   <prefix>/<helpdir>/Slidora.HLP
#   <prefix>/share/man/man6/slidora.6
#   <prefix>/share/applications/<app id>.desktop
#   <prefix>/share/metainfo/<app id>.metainfo.xml
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/<app id>.png

# One id for the desktop entry's file name, the metainfo and the icon.
set(SLIDORA_APP_ID app.slidora.Slidora)
set(SLIDORA_LAUNCHER slidora)

install(TARGETS slidora RUNTIME DESTINATION ${SLIDORA_INSTALL_GAMEDIR})
install(TARGETS slidora-help RUNTIME DESTINATION ${SLIDORA_INSTALL_PRIVATEDIR})
# Loaded by the game when it first looks for a sound device; not a library
# for others to link, so it carries no version.
install(TARGETS slidora_sound_output LIBRARY DESTINATION ${SLIDORA_INSTALL_PRIVATEDIR})
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Slidora.HLP DESTINATION ${SLIDORA_INSTALL_HELPDIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/slidora.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

add_subdirectory(${CMAKE_SOURCE_DIR}/desktop ${CMAKE_BINARY_DIR}/desktop)
