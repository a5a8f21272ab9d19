# Writes a gdk-pixbuf loader cache that lists the given loaders, as
# gdk-pixbuf-query-loaders makes it. Run with
#   -DQUERY=<gdk-pixbuf-query-loaders> -DCACHE=<file> "-DLOADERS=<path;...>" [-DPRELOAD=<library>]
# PRELOAD names a sanitizer runtime for loaders built with sanitizers, which
# the tool itself is not.
cmake_minimum_required(VERSION 3.20)
set(environment)
if(PRELOAD)
  set(environment ${CMAKE_COMMAND} -E env LD_PRELOAD=${PRELOAD} ASAN_OPTIONS=detect_leaks=0)
endif()
execute_process(COMMAND ${environment} ${QUERY} ${LOADERS}
                OUTPUT_FILE ${CACHE} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR errors MATCHES "failed|Cannot load")
  file(REMOVE ${CACHE})
  message(FATAL_ERROR "gdk-pixbuf-query-loaders failed: ${errors}")
endif()
