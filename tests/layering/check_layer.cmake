# Compiles small probe sources with the very command line the build uses for
# one library's own sources (from compile_commands.json), to show what that
# library's code can and cannot include.
#
#   cmake -DCOMPILE_COMMANDS=<file> -DSOURCE_DIR=<dir> -DBINARY_DIR=<dir> -DPROBE_DIR=<dir>
#         -DTARGET=<library> "-DSEES=<header>|..." "-DBLIND_TO=<header>|..." -P check_layer.cmake
#
# Headers are written as in an #include: "engine/Board.h" or <QString>. All of
# SEES must compile together, which proves the command line works; each of
# BLIND_TO must fail, and for want of exactly that header, so that no other
# fault can pass for a kept layer.
#
#   cmake -DCOMPILE_COMMANDS=<file> -DSOURCE_DIR=<dir> -DBINARY_DIR=<dir> -DNO_SOURCE_FOLDERS=ON -P check_layer.cmake
#
# checks instead that no compile command at all searches the source tree for
# includes (the build tree, even inside it, is fine): that would let every
# folder reach every other.
cmake_minimum_required(VERSION 3.25)

# The compiler's messages are matched below.
set(ENV{LC_ALL} C)

file(READ ${COMPILE_COMMANDS} commands_json)
string(JSON command_count LENGTH "${commands_json}")
if(command_count EQUAL 0)
  message(FATAL_ERROR "${COMPILE_COMMANDS} lists no compile commands")
endif()
math(EXPR last "${command_count} - 1")

# The include folders a command line searches, in any of the compiler's spellings.
function(include_folders_of args out)
  set(folders "")
  set(take_next FALSE)
  foreach(arg IN LISTS args)
    if(take_next)
      list(APPEND folders "${arg}")
      set(take_next FALSE)
    elseif(arg MATCHES "^-(I|isystem|iquote|idirafter)$")
      set(take_next TRUE)
    elseif(arg MATCHES "^-(I|isystem|iquote|idirafter)(.+)$")
      list(APPEND folders "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()

if(NO_SOURCE_FOLDERS)
  set(offenders "")
  foreach(i RANGE ${last})
    string(JSON command GET "${commands_json}" ${i} command)
    string(JSON file GET "${commands_json}" ${i} file)
    separate_arguments(args UNIX_COMMAND "${command}")
    include_folders_of("${args}" folders)
    foreach(folder IN LISTS folders)
      cmake_path(ABSOLUTE_PATH folder NORMALIZE)
      cmake_path(IS_PREFIX SOURCE_DIR "${folder}" NORMALIZE in_source)
      cmake_path(IS_PREFIX BINARY_DIR "${folder}" NORMALIZE in_build)
      if(in_source AND NOT in_build)
        list(APPEND offenders "${file}: ${folder}")
      endif()
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " offenders)
    message(FATAL_ERROR "Compiled with a source folder on the include path:\n  ${offenders}")
  endif()
  message(STATUS "${command_count} compile commands, none with a source folder on the include path")
  return()
endif()

# The command line of one of the library's own sources.
set(target_args "")
foreach(i RANGE ${last})
  string(JSON command GET "${commands_json}" ${i} command)
  if(command MATCHES "[ /]CMakeFiles/${TARGET}\\.dir/")
    string(JSON directory GET "${commands_json}" ${i} directory)
    separate_arguments(target_args UNIX_COMMAND "${command}")
    break()
  endif()
endforeach()
if(NOT target_args)
  message(FATAL_ERROR "No compile command for ${TARGET} in ${COMPILE_COMMANDS}")
endif()

# The same command, minus its source, object and dependency file.
set(base_args "")
set(skip_next FALSE)
foreach(arg IN LISTS target_args)
  if(skip_next)
    set(skip_next FALSE)
  elseif(arg MATCHES "^-(o|c|MF|MT|MQ)$")
    set(skip_next TRUE)
  elseif(NOT arg MATCHES "^-(MD|MMD)$")
    list(APPEND base_args "${arg}")
  endif()
endforeach()

# The probes live in a folder of their own, outside the source tree, so a
# quoted include cannot find a header beside them.
file(MAKE_DIRECTORY ${PROBE_DIR})

function(compile_probe name headers result_var output_var)
  set(text "")
  foreach(header IN LISTS headers)
    if(NOT header MATCHES "^<")
      set(header "\"${header}\"")
    endif()
    string(APPEND text "#include ${header}\n")
  endforeach()
  set(probe ${PROBE_DIR}/${name}.cpp)
  file(WRITE ${probe} "${text}")
  execute_process(
    COMMAND ${base_args} -fsyntax-only ${probe}
    WORKING_DIRECTORY ${directory}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" sees "${SEES}")
string(REPLACE "|" ";" blind_to "${BLIND_TO}")
if(NOT sees OR NOT blind_to)
  message(FATAL_ERROR "${TARGET}: give both SEES and BLIND_TO")
endif()

compile_probe(sees "${sees}" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} cannot include what it links:\n${output}")
endif()
message(STATUS "${TARGET} sees ${sees}")

set(failures "")
set(index 0)
foreach(header IN LISTS blind_to)
  math(EXPR index "${index} + 1")
  compile_probe(blind_${index} "${header}" result output)
  string(REGEX REPLACE "^<(.*)>$" "\\1" bare "${header}")
  string(FIND "${output}" "${bare}: No such file or directory" missing_at)
  if(result EQUAL 0)
    list(APPEND failures "${TARGET} can include ${header}, which it must not reach")
  elseif(missing_at EQUAL -1)
    list(APPEND failures "${TARGET}: a probe including ${header} failed, but not for want of it:\n${output}")
  else()
    message(STATUS "${TARGET} cannot include ${header}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
