# Fails when a file in FOLDER other than those named in DEFINERS includes
# HEADER. A host's outward header is for the app that drives it; the files of
# the host itself take what they share from the headers below it.
#
#   cmake -DFOLDER=DIR -DHEADER=host/x/x.h -DDEFINERS=a.cpp,b.cpp -P only_definers_include.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" DEFINERS "${DEFINERS}")
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(offenders)
foreach(file IN LISTS files)
  if(file IN_LIST DEFINERS)
    continue()
  endif()
  file(STRINGS ${FOLDER}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+[\"<]${HEADER}[\">]")
  if(includes)
    list(APPEND offenders ${file})
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "${HEADER} is included by ${offenders}; only ${DEFINERS} may")
endif()
