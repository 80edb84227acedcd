# The program's layers, kept apart by the build: each library offers the rest
# only its own folder's headers, so code sees only the folders of the
# libraries it links. The engine, which links nothing, cannot reach platform/,
# ui/ or Qt by accident; tests/layering proves it.
#
# A library's include root is a folder of the build tree holding links to its
# headers and nothing else, under the names they are included by from the
# source root ("engine/Board.h"). Links to the files rather than to the
# folder: help/, help/format/ and help/viewer/ are three libraries of their
# own. Nothing may add the source root itself as an include folder.

# slidora_expose_folder(<target> <folder> [FLAT] [HEADERS <file>...])
#
# Offers <target>'s users the headers of <folder> (relative to the source
# root): those listed in HEADERS, or else every *.h directly in it. FLAT
# offers them by their bare names ("StringTable.h"), not under the folder's.
function(slidora_expose_folder target folder)
  cmake_parse_arguments(EXPOSE "FLAT" "" "HEADERS" ${ARGN})
  set(source ${CMAKE_SOURCE_DIR}/${folder})
  if(EXPOSE_HEADERS)
    set(headers ${EXPOSE_HEADERS})
  else()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
  endif()

  set(root ${CMAKE_BINARY_DIR}/include/${target})
  if(EXPOSE_FLAT)
    set(links ${root})
  else()
    set(links ${root}/${folder})
  endif()
  # Afresh on every configure, so a removed header leaves no link behind.
  file(REMOVE_RECURSE ${links})
  file(MAKE_DIRECTORY ${links})
  foreach(header ${headers})
    if(NOT EXISTS ${source}/${header})
      message(FATAL_ERROR "slidora_expose_folder(${target}): no ${folder}/${header}")
    endif()
    file(CREATE_LINK ${source}/${header} ${links}/${header} SYMBOLIC)
  endforeach()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# slidora_headers_of(<target> <library>)
#
# For a target that compiles some of <library>'s sources itself (a fuzzer with
# its own instrumentation, a module that must not load Qt): <library>'s
# headers without linking it.
function(slidora_headers_of target library)
  if(NOT TARGET ${library})
    message(FATAL_ERROR "slidora_headers_of(${target}): ${library} is not defined yet")
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include/${library})
endfunction()
