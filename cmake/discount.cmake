# discount (libmarkdown) as the target discount::markdown.
# Windows: the static library that tools/build-discount-mingw.sh builds into
# third_party/discount-ARCH (built here on first configure when missing).
# Native: Debian's library through pkg-config.
if(TARGET discount::markdown)
  return()
endif()

if(WIN32)
  set(VELLIS_DISCOUNT_ROOT ${PROJECT_SOURCE_DIR}/third_party/discount-${CMAKE_SYSTEM_PROCESSOR}
      CACHE PATH "discount built for this Windows architecture")
  if(NOT EXISTS ${VELLIS_DISCOUNT_ROOT}/lib/libmarkdown.a)
    message(STATUS "Building discount for ${CMAKE_SYSTEM_PROCESSOR}")
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/build-discount-mingw.sh ${CMAKE_SYSTEM_PROCESSOR}
                    RESULT_VARIABLE discount_result)
    if(NOT discount_result EQUAL 0)
      message(FATAL_ERROR "discount: tools/build-discount-mingw.sh ${CMAKE_SYSTEM_PROCESSOR} failed")
    endif()
  endif()
  add_library(discount::markdown STATIC IMPORTED)
  set_target_properties(discount::markdown PROPERTIES
    IMPORTED_LOCATION ${VELLIS_DISCOUNT_ROOT}/lib/libmarkdown.a
    INTERFACE_INCLUDE_DIRECTORIES ${VELLIS_DISCOUNT_ROOT}/include)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VELLIS_LIBMARKDOWN REQUIRED IMPORTED_TARGET libmarkdown)
  add_library(discount::markdown INTERFACE IMPORTED)
  target_link_libraries(discount::markdown INTERFACE PkgConfig::VELLIS_LIBMARKDOWN)
endif()
