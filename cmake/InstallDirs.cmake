# Where the installed game, its private programs and its data go, under the
# prefix, and where the game looks for them: by paths relative to its own
# folder, written into a generated header, so the installed tree works
# under any prefix and may be moved as a whole. The build tree keeps
# everything in bin/, and the game falls back to its own folder there.
#
# The defaults suit `cmake --install` to /usr/local; the Debian package
# (debian/rules) uses the Debian games layout:
#   games/slidora, lib/games/slidora/{slidora-help, libslidora_sound_output.so},
#   share/games/slidora/Slidora.HLP

include(GNUInstallDirs)

set(SLIDORA_INSTALL_GAMEDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Folder under the prefix for the game itself, one that is on the PATH")
set(SLIDORA_INSTALL_PRIVATEDIR lib/slidora CACHE STRING
    "Folder under the prefix for the help viewer and the sound output module")
set(SLIDORA_INSTALL_HELPDIR ${CMAKE_INSTALL_DATADIR}/slidora CACHE STRING
    "Folder under the prefix for the help file")

foreach(dir SLIDORA_INSTALL_GAMEDIR SLIDORA_INSTALL_PRIVATEDIR SLIDORA_INSTALL_HELPDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix, not ${${dir}}")
  endif()
endforeach()

# A leading "/" makes both absolute under a pretend root; only the
# difference matters.
file(RELATIVE_PATH SLIDORA_PRIVATEDIR_FROM_GAME /${SLIDORA_INSTALL_GAMEDIR} /${SLIDORA_INSTALL_PRIVATEDIR})
file(RELATIVE_PATH SLIDORA_HELPDIR_FROM_GAME /${SLIDORA_INSTALL_GAMEDIR} /${SLIDORA_INSTALL_HELPDIR})
foreach(dir SLIDORA_PRIVATEDIR_FROM_GAME SLIDORA_HELPDIR_FROM_GAME)
  if("${${dir}}" STREQUAL "")
    set(${dir} .)
  endif()
endforeach()

# The files' names, each set here alone: the targets, the install rules and
# the code (through the generated header) take them from these.
set(SLIDORA_APP_ID app.slidora.Slidora)
set(SLIDORA_LAUNCHER slidora)
# The help viewer's is its target's, slidora-help.
set(SLIDORA_HELP_VIEWER_NAME slidora-help)
# The sound output module's file is its target's, slidora_sound_output.
set(SLIDORA_SOUND_OUTPUT_FILE_NAME ${CMAKE_SHARED_MODULE_PREFIX}slidora_sound_output${CMAKE_SHARED_MODULE_SUFFIX})
set(SLIDORA_HELP_FILE_NAME Slidora.HLP)

# One header for the code, offered by a library of its own, so the game and
# the help viewer take the names from the same place.
set(SLIDORA_LAYOUT_INCLUDE_DIR ${CMAKE_BINARY_DIR}/layout)
configure_file(${CMAKE_CURRENT_LIST_DIR}/InstallLayout.h.in ${SLIDORA_LAYOUT_INCLUDE_DIR}/InstallLayout.h @ONLY)
add_library(slidora_install_layout INTERFACE)
target_include_directories(slidora_install_layout INTERFACE ${SLIDORA_LAYOUT_INCLUDE_DIR})
