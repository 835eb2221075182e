# How the project declares its libraries and programs, so that a target sees the
# headers of what it links and nothing else.
#
# Every header is named from its folder: #include "platform/memory.h",
# #include "tools/zip/zip_writer.h". A library gets an include folder of its own
# in the build tree that holds one link, named as its headers are named, to its
# source folder:
#
#   build/.../include/platform/platform        -> src/platform
#   build/.../include/host_common/host/common  -> src/host/common
#   build/.../include/ziptools/tools/zip       -> tools/zip
#
# That folder is the library's PUBLIC include directory, and nothing is on a
# global include path: a library that does not link input cannot include
# "input/get_input.h", so a lower layer including an upper one fails to build.

# The name a folder's headers are included under: its path from the source
# root, without the leading "src/".
function(_quintaro_include_name out folder)
  file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${folder})
  string(REGEX REPLACE "^src/" "" name "${name}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Makes build/include/TARGET/<include name> a link to the current source folder
# and adds build/include/TARGET to the target's include directories.
function(_quintaro_include_folder target visibility)
  _quintaro_include_name(name ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} ${visibility} ${root})
endfunction()

# quintaro_add_library(NAME [STATIC|OBJECT|INTERFACE] [SOURCES files...]
#                      [DEPENDS libs...] [PRIVATE_DEPENDS libs...])
# A library of the current folder (STATIC unless said). DEPENDS are linked
# PUBLIC (their headers are part of this library's interface), PRIVATE_DEPENDS
# only into the library itself.
function(quintaro_add_library name)
  cmake_parse_arguments(L "STATIC;OBJECT;INTERFACE" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(L_INTERFACE)
    add_library(${name} INTERFACE)
    _quintaro_include_folder(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_DEPENDS})
    return()
  endif()
  if(L_OBJECT)
    add_library(${name} OBJECT ${L_SOURCES})
  else()
    add_library(${name} STATIC ${L_SOURCES})
  endif()
  _quintaro_include_folder(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${L_DEPENDS} PRIVATE ${L_PRIVATE_DEPENDS})
endfunction()

# quintaro_add_program(NAME SOURCES files... [DEPENDS libs...])
# A program of the current folder; it sees its own folder's headers and those
# of the libraries it links.
function(quintaro_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  _quintaro_include_folder(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${P_DEPENDS})
endfunction()
