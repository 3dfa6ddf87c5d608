# The web game's folder build-web/game/: our own page (web/), its texts from the translation
# tables, the game's .js and .wasm, and the two data packages (cmake/VelmorWebStage.cmake lays
# them out; emscripten's file packager writes each as a .data file and the .js that mounts it at
# /velmor, decoding its WebP pictures through the page's plug-in on the way).
find_program(VELMOR_SOX sox REQUIRED)
find_program(VELMOR_NODE node REQUIRED)
find_program(VELMOR_PYTHON python3 REQUIRED)
set(VELMOR_FILE_PACKAGER /usr/share/emscripten/tools/file_packager.py)

set(stage ${CMAKE_BINARY_DIR}/package)
set(first_dir ${stage}/first)
set(later_dir ${stage}/later)
set(stamp ${stage}/.staged)
file(GLOB_RECURSE VELMOR_WEB_PACKAGED CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/materials/*
     ${CMAKE_SOURCE_DIR}/translations/*)
# The generated tree changes whenever the native build remakes an asset; its stamps say when.
set(native_stamps ${VELMOR_NATIVE_GENERATED_DIR}/.kit_models.stamp
    ${VELMOR_NATIVE_GENERATED_DIR}/.kit_art.stamp ${VELMOR_NATIVE_GENERATED_DIR}/audio/.sounds.stamp
    ${VELMOR_NATIVE_GENERATED_DIR}/assets/svg_drawn/.drawn.stamp)
add_custom_command(
  OUTPUT ${stamp}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DGENERATED_DIR=${VELMOR_NATIVE_GENERATED_DIR} -DFIRST_DIR=${first_dir}
          -DLATER_DIR=${later_dir} -DSOX=${VELMOR_SOX}
          -P ${CMAKE_SOURCE_DIR}/cmake/VelmorWebStage.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/VelmorWebStage.cmake ${VELMOR_WEB_PACKAGED} ${native_stamps}
  COMMENT "Laying out the web game's packaged files"
  VERBATIM)

set(package_outputs)
foreach(part first later)
  if(part STREQUAL "first")
    set(name velmor_data)
  else()
    set(name velmor_data_more)
  endif()
  add_custom_command(
    OUTPUT ${VELMOR_WEB_GAME_DIR}/${name}.data ${VELMOR_WEB_GAME_DIR}/${name}.js
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMOR_WEB_GAME_DIR}
    COMMAND ${CMAKE_COMMAND} -E chdir ${VELMOR_WEB_GAME_DIR}
            ${VELMOR_PYTHON} ${VELMOR_FILE_PACKAGER} ${name}.data
            --preload ${stage}/${part}@/velmor --js-output=${name}.js --use-preload-plugins
            --no-node
    DEPENDS ${stamp}
    COMMENT "Packing ${name}.data"
    VERBATIM)
  list(APPEND package_outputs ${VELMOR_WEB_GAME_DIR}/${name}.data ${VELMOR_WEB_GAME_DIR}/${name}.js)
endforeach()

set(page_outputs)
foreach(file index.html velmor_page.js velmor_page.css)
  add_custom_command(
    OUTPUT ${VELMOR_WEB_GAME_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${VELMOR_WEB_GAME_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file}
    VERBATIM)
  list(APPEND page_outputs ${VELMOR_WEB_GAME_DIR}/${file})
endforeach()
file(GLOB VELMOR_PO_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/*.po)
add_custom_command(
  OUTPUT ${VELMOR_WEB_GAME_DIR}/velmor_texts.js
  COMMAND ${VELMOR_NODE} ${CMAKE_SOURCE_DIR}/tools/web_page/page_texts.mjs
          ${CMAKE_SOURCE_DIR}/translations ${VELMOR_WEB_GAME_DIR}/velmor_texts.js
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web_page/page_texts.mjs ${VELMOR_PO_TABLES}
  VERBATIM)
list(APPEND page_outputs ${VELMOR_WEB_GAME_DIR}/velmor_texts.js)

add_custom_target(velmor_web_page ALL DEPENDS ${package_outputs} ${page_outputs})
add_dependencies(velmor_web velmor_web_page)
