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

install(TARGETS slidora RUNTIME DESTINATION ${SLIDORA_INSTALL_GAMEDIR})
install(TARGETS slidora-help RUNTIME DESTINATION ${SLIDORA_INSTALL_PRIVATEDIR})
# Loaded by the game when it first looks for a sound device; not a library
# for others to link, so it carries no version.
install(TARGETS slidora_sound_output LIBRARY DESTINATION ${SLIDORA_INSTALL_PRIVATEDIR})
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${SLIDORA_HELP_FILE_NAME} DESTINATION ${SLIDORA_INSTALL_HELPDIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/slidora.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

add_subdirectory(${CMAKE_SOURCE_DIR}/desktop ${CMAKE_BINARY_DIR}/desktop)
