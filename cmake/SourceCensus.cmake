# Every C and C++ source file under tests/, fuzz/ and bench/ (each where this
# configuration builds it) must be a source of some target; a file that belongs
# to none is never compiled, so its tests never run and nothing says so. The
# folders list their sources by name, which makes leaving one out easy.
#
# Called at the end of the top-level CMakeLists.txt, once every target exists.
# Its verdict holds only for a configuration that declares every target of
# those folders: tests/source_census.cmake makes one, with the tests, the
# window, the fuzz targets and the benchmarks on.

# The targets of `folder` and of every folder below it.
function(_quintaro_targets_below out folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    _quintaro_targets_below(below ${subfolder})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The absolute paths of the files every target compiles.
function(_quintaro_target_sources out)
  _quintaro_targets_below(targets ${CMAKE_SOURCE_DIR})
  set(files)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source ${sources})
      # $<TARGET_OBJECTS:...> and the like name other targets' files.
      if(source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
      list(APPEND files ${path})
    endforeach()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(quintaro_check_source_membership)
  set(folders)
  foreach(part TESTS FUZZ BENCH)
    if(QUINTARO_BUILD_${part})
      string(TOLOWER ${part} folder)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  _quintaro_target_sources(built)
  set(orphans)
  foreach(folder ${folders})
    file(GLOB_RECURSE candidates ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    foreach(file ${candidates})
      # Packages that npm installs beside the browser test are not ours.
      if(file MATCHES "/node_modules/")
        continue()
      endif()
      if(NOT file IN_LIST built)
        file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${file})
        list(APPEND orphans "  ${name}")
      endif()
    endforeach()
  endforeach()
  if(orphans)
    list(JOIN orphans "\n" lines)
    message(FATAL_ERROR "These sources belong to no target, so nothing compiles or runs them; "
                        "list each in the SOURCES of a target in its folder's CMakeLists.txt:\n"
                        "${lines}")
  endif()
endfunction()
