# SVG icons are rasterised at build time: each assets/**/x.svg becomes x.png beside it, at the
# size the SVG declares (the size the screens draw it at). The runtime loads that PNG for an
# ".svg" path, so no SVG library is needed at run time. The PNGs are never committed.
find_program(VELMOR_RSVG_CONVERT rsvg-convert)
file(GLOB_RECURSE VELMOR_SVG_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.svg)

if(VELMOR_SVG_ASSETS AND NOT VELMOR_RSVG_CONVERT)
  message(WARNING "rsvg-convert not found (package librsvg2-bin): SVG icons will not be drawn")
  return()
endif()

set(VELMOR_RASTER_OUTPUTS)
foreach(svg ${VELMOR_SVG_ASSETS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" png_rel ${rel})
  set(staged ${CMAKE_BINARY_DIR}/rasterised/${png_rel})
  set(beside ${CMAKE_SOURCE_DIR}/${png_rel})
  get_filename_component(staged_dir ${staged} DIRECTORY)
  # Rendered in the build tree first, then copied only when it changed, so build trees that
  # share the source tree never leave a half-written file beside the SVG.
  add_custom_command(
    OUTPUT ${beside}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged_dir}
    COMMAND ${VELMOR_RSVG_CONVERT} --format=png --output=${staged} ${svg}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${staged} ${beside}
    DEPENDS ${svg}
    COMMENT "Rasterising ${rel}"
    VERBATIM)
  list(APPEND VELMOR_RASTER_OUTPUTS ${beside})
endforeach()

add_custom_target(velmor_assets ALL DEPENDS ${VELMOR_RASTER_OUTPUTS})
# Everything that links the engine (the game, tools, tests) finds the icons in place.
add_dependencies(velmor_engine velmor_assets)
