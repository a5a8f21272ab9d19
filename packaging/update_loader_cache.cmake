# Install time: makes gdk-pixbuf see the installed loader.
# - Staged installs (DESTDIR, as for the Debian package) leave it to the
#   package, whose trigger runs gdk-pixbuf's own cache update.
# - Installing to gdk-pixbuf's own prefix updates the system's cache, as
#   Debian's packages of other loaders do.
# - Any other prefix gets a cache of its own that lists the system's loaders
#   and ours; GDK_PIXBUF_MODULE_FILE pointed at it makes programs use it.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  message(STATUS "Loader cache: left to the package (DESTDIR is set)")
  return()
endif()
set(loader "${CMAKE_INSTALL_PREFIX}/${VELLIS_LOADER_FOLDER}/libpixbufloader-vellis.so")
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" REALPATH)
get_filename_component(system_prefix "${VELLIS_PIXBUF_PREFIX}" REALPATH)
if(prefix STREQUAL system_prefix)
  execute_process(COMMAND "${VELLIS_QUERY_LOADERS}" --update-cache RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(WARNING "gdk-pixbuf-query-loaders --update-cache failed (${result}): run it as root")
  else()
    message(STATUS "Loader cache: updated the system's")
  endif()
  return()
endif()
set(cache "${CMAKE_INSTALL_PREFIX}/${VELLIS_LOADER_CACHE}")
file(GLOB system_loaders "${VELLIS_PIXBUF_MODULE_FOLDER}/*.so")
execute_process(COMMAND "${VELLIS_QUERY_LOADERS}" ${system_loaders} "${loader}"
                OUTPUT_FILE "${cache}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "gdk-pixbuf-query-loaders failed (${result}): ${cache} may not list the loader")
endif()
message(STATUS "Loader cache: ${cache}; programs use it with GDK_PIXBUF_MODULE_FILE=${cache}")
