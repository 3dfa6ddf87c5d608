# SVG icons are rasterised at build time: each assets/**/x.svg becomes x.png at the same packaged
# path in the generated tree, at the size the SVG declares (the size the screens draw it at). The
# runtime loads that PNG for an ".svg" path, so no SVG library is needed at run time.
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
  set(png ${VELMOR_GENERATED_DIR}/${png_rel})
  get_filename_component(png_dir ${png} DIRECTORY)
  # Written under a temporary name and renamed, so a failed run never leaves a partial picture.
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${VELMOR_RSVG_CONVERT} --format=png --output=${png}.part ${svg}
    COMMAND ${CMAKE_COMMAND} -E rename ${png}.part ${png}
    DEPENDS ${svg}
    COMMENT "Rasterising ${rel}"
    VERBATIM)
  list(APPEND VELMOR_RASTER_OUTPUTS ${png})
endforeach()

add_custom_target(velmor_assets ALL DEPENDS ${VELMOR_RASTER_OUTPUTS})
# Everything that links the engine (the game, tools, tests) finds the icons in place.
add_dependencies(velmor_engine velmor_assets)
