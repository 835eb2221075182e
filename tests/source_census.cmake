# Configures the project once more, in a folder of its own, with every part
# that holds tests, fuzz targets or benchmarks switched on, and the source
# census (cmake/SourceCensus.cmake) judging the result: a C or C++ file under
# tests/, fuzz/ or bench/ that no target compiles fails the configuration.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -P source_census.cmake
file(REMOVE_RECURSE ${WORK_DIR})
# The fuzz targets need clang; the census builds nothing, so the compilers
# only have to be found.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
          -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
          -DQUINTARO_BUILD_TESTS=ON -DQUINTARO_BUILD_SDL=ON -DQUINTARO_BUILD_FUZZ=ON
          -DQUINTARO_BUILD_BENCH=ON -DQUINTARO_CHECK_SOURCES=ON
  RESULT_VARIABLE result
  OUTPUT_QUIET)
file(REMOVE_RECURSE ${WORK_DIR})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The census configuration failed (its errors are above).")
endif()
