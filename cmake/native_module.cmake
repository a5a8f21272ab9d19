# Native shared modules that hosts load at run time (the plug-in module, the
# gdk-pixbuf loader):
#
#   vellis_native_module(TARGET EXPORTS version-script)
#
# exports only what the version script names, and keeps the module mapped
# once loaded: pango runs a thread of its own to set fontconfig up, which may
# still be running when a host frees the module, and glib's type system
# cannot take pango being unloaded and loaded again (a reload deadlocks
# registering its types). Plain builds insist that the module resolves
# everything itself; sanitizer runtimes come with the host program.
function(vellis_native_module target)
  cmake_parse_arguments(MODULE "" "EXPORTS" "" ${ARGN})
  target_link_options(${target} PRIVATE -Wl,--version-script=${MODULE_EXPORTS} -Wl,-z,nodelete)
  if(NOT VELLIS_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${MODULE_EXPORTS})
endfunction()
