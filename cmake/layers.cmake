# Layers: each folder of the code base is one static library that sees only
# its own headers and those of the layers below it. A layer's include path is
# a folder of links to exactly the headers it may use, so an #include of a
# higher layer's header does not compile.
#
#   vellis_layer(TARGET SEES folder...)
#
# links FOLDER/*.h of every named folder (not its subfolders: name those
# separately) under ${CMAKE_BINARY_DIR}/layers/TARGET/ and puts that folder on
# the target's include path. Layers above see it through their links to it.
function(vellis_layer target)
  cmake_parse_arguments(LAYER "" "" "SEES" ${ARGN})
  set(view ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${view})
  foreach(folder IN LISTS LAYER_SEES)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    file(MAKE_DIRECTORY ${view}/${folder})
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${view}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC ${view})
  # For the test that tries an upward include in every layer.
  string(REPLACE ";" "," seen "${LAYER_SEES}")
  set_property(GLOBAL APPEND PROPERTY VELLIS_LAYERS "${target}=${seen}")
endfunction()
