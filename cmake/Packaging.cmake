# What an installation holds beyond the programs (their rules are beside each
# app): the man pages, gzipped as Debian wants them; the desktop entry, the
# AppStream metainfo and the copyright; and a Debian package made by CPack
# (`cpack -G DEB` in the build folder) whose dependencies dpkg-shlibdeps finds.

set(QUINTARO_HOMEPAGE "https://quintaro.example.org"
    CACHE STRING "The project's home page, named in the package and the metainfo")
set(QUINTARO_SCREENS_URL "${QUINTARO_HOMEPAGE}/docs/screens"
    CACHE STRING "Where the screenshots of docs/screens are published")
set(QUINTARO_APP_ID "org.example.quintaro.Quintaro"
    CACHE STRING "The AppStream component id: the home page's domain reversed")
set(QUINTARO_MAINTAINER "Quintaro maintainers <maintainers@quintaro.example.org>"
    CACHE STRING "The package's maintainer")

# quintaro_gzip(SOURCE COPY): makes COPY.gz from SOURCE, as Debian wants it
# (-9, and -n: no name or time stamp inside, so a build is reproducible).
function(quintaro_gzip source copy)
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     COMMAND gzip -9nf ${copy}
                     DEPENDS ${source}
                     VERBATIM)
endfunction()

# --- man pages ------------------------------------------------------------------
set(man_sources man/quintaro.6 man/quintaro-headless.6 man/artzip.1 man/mkissue.1
                man/quintaro-export.1)
set(gzipped)
foreach(page IN LISTS man_sources)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${name})
  quintaro_gzip(${CMAKE_SOURCE_DIR}/${page} ${CMAKE_BINARY_DIR}/man/${name})
  list(APPEND gzipped ${CMAKE_BINARY_DIR}/man/${name}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# --- desktop entry, metainfo, copyright -----------------------------------------
if(TARGET quintaro)
  install(FILES data/quintaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(data/quintaro.metainfo.xml.in ${CMAKE_BINARY_DIR}/data/quintaro.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/data/quintaro.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
# The project's licence (LICENSE) in the machine-readable copyright format:
# every line indented by a blank, an empty line as " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE LICENCE_TEXT)
string(STRIP "${LICENCE_TEXT}" LICENCE_TEXT)
string(REGEX REPLACE "\n\n" "\n.\n" LICENCE_TEXT "${LICENCE_TEXT}")
string(REPLACE "\n" "\n " LICENCE_TEXT " ${LICENCE_TEXT}")
configure_file(data/copyright.in ${CMAKE_BINARY_DIR}/data/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(data/changelog.in ${CMAKE_BINARY_DIR}/data/changelog.filled @ONLY)
quintaro_gzip(${CMAKE_BINARY_DIR}/data/changelog.filled ${CMAKE_BINARY_DIR}/data/changelog)
list(APPEND gzipped ${CMAKE_BINARY_DIR}/data/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/data/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(gzipped-docs ALL DEPENDS ${gzipped})

# --- the Debian package -----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintaro)
set(CPACK_PACKAGE_VENDOR Quintaro)
set(CPACK_PACKAGE_CONTACT "${QUINTARO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader of the Quintaro disk magazine")
set(CPACK_PACKAGE_DESCRIPTION
    "The reader of Quintaro, a disk magazine made for DOS PCs with VGA, rebuilt\n"
    "for today's machines on a small emulated PC of its own: text and picture\n"
    "articles, printing to files, its own mouse pointer and a chaser on the\n"
    "keyboard lights. A complete sample issue comes with it, as do the tools\n"
    "that built it: artzip for old ZIP archives and mkissue.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUINTARO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
