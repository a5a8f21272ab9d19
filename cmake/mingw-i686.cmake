# Cross build for Windows (i686) with mingw-w64.
# The shipped modules use the win32 thread model: the posix model's runtime
# (winpthreads, linked statically) takes a thread-local storage slot at every
# load of the module and never gives it back, so a host that loads and frees
# the plug-in per picture would run out of slots. The test programs need
# std::thread and std::mutex, which only the posix model has in this mingw:
# configure them with -DVELLIS_MINGW_THREADS=posix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELLIS_MINGW_THREADS)
if(NOT VELLIS_MINGW_THREADS)
  set(VELLIS_MINGW_THREADS win32)
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${VELLIS_MINGW_THREADS})
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${VELLIS_MINGW_THREADS})
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
