# Installation. The game, its help viewer and the help file go together into
# one program folder, since the game looks for the other two beside its own
# executable; a relative link puts the game on the PATH without moving it.
# The desktop entry, the AppStream metainfo and the theme icons come from
# desktop/.
#
#   <prefix>/lib/slidora/{slidora, slidora-help, Slidora.HLP}
#   <prefix>/bin/slidora -> ../lib/slidora/slidora
#   <prefix>/share/applications/<app id>.desktop
#   <prefix>/share/metainfo/<app id>.metainfo.xml
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/<app id>.png

include(GNUInstallDirs)

# One id for the desktop entry's file name, the metainfo and the icon.
set(SLIDORA_APP_ID app.slidora.Slidora)
set(SLIDORA_LAUNCHER slidora)
set(SLIDORA_INSTALL_PROGRAMDIR lib/slidora CACHE STRING
    "Folder under the prefix that holds the game, its help viewer and its help file")

install(TARGETS slidora slidora-help RUNTIME DESTINATION ${SLIDORA_INSTALL_PROGRAMDIR})
# The sound output module: the game loads it from its own folder when it first
# looks for a sound device.
install(TARGETS slidora_sound_output LIBRARY DESTINATION ${SLIDORA_INSTALL_PROGRAMDIR})
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Slidora.HLP DESTINATION ${SLIDORA_INSTALL_PROGRAMDIR})

# The link is made here and installed as it is; it dangles in the build tree.
# Qt reads the program's folder through it (/proc/self/exe), so the game
# still finds its help beside the real executable.
file(RELATIVE_PATH launcher_target /${CMAKE_INSTALL_BINDIR} /${SLIDORA_INSTALL_PROGRAMDIR}/slidora)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
file(CREATE_LINK ${launcher_target} ${CMAKE_BINARY_DIR}/launcher/${SLIDORA_LAUNCHER} SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/launcher/${SLIDORA_LAUNCHER} DESTINATION ${CMAKE_INSTALL_BINDIR})

add_subdirectory(${CMAKE_SOURCE_DIR}/desktop ${CMAKE_BINARY_DIR}/desktop)
