# Our own targets treat every warning as an error.
function(slidora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
