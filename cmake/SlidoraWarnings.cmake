# Our own targets build with the common warnings on. The test command turns
# them into errors; a player's build does not, so a newer compiler's new
# warning cannot stop it.
option(SLIDORA_WERROR "Treat warnings in the game's own code as errors" OFF)

function(slidora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SLIDORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
