# The city kit: models, pictures and the contact sheet, generated at build time by our own tools
# into the build tree under their packaged paths (build/generated/<packaged path>). Nothing here
# is written into the source tree.
# VELMOR_GENERATED_DIR comes from VelmorPackage.cmake.

file(GLOB VELMOR_KIT_COMMON CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/kit_common/*.cpp)
add_library(velmor_kit STATIC ${VELMOR_KIT_COMMON})
target_include_directories(velmor_kit PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(velmor_kit PUBLIC velmor_engine)

foreach(tool kit_models kit_sheet kit_art)
  file(GLOB tool_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/${tool}/*.cpp)
  add_executable(${tool} ${tool_sources})
  target_link_libraries(${tool} PRIVATE velmor_kit)
endforeach()

set(VELMOR_KIT_MODELS_STAMP ${VELMOR_GENERATED_DIR}/.kit_models.stamp)
add_custom_command(
  OUTPUT ${VELMOR_KIT_MODELS_STAMP}
  COMMAND $<TARGET_FILE:kit_models> ${VELMOR_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${VELMOR_KIT_MODELS_STAMP}
  DEPENDS kit_models
  COMMENT "Generating the city kit models"
  VERBATIM)

# Pictures of the board (campaign cards, menu backdrop, start-up poster, atelier catalogue),
# rendered offscreen with the kit just made. The GL driver keeps a few allocations until the
# process ends; in the sanitizer build they are not ours to report, so leak checks are off here.
set(VELMOR_KIT_ART_STAMP ${VELMOR_GENERATED_DIR}/.kit_art.stamp)
add_custom_command(
  OUTPUT ${VELMOR_KIT_ART_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:kit_art> ${VELMOR_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${VELMOR_KIT_ART_STAMP}
  DEPENDS kit_art ${VELMOR_KIT_MODELS_STAMP} ${CMAKE_SOURCE_DIR}/data/levels.json
          ${CMAKE_SOURCE_DIR}/assets/brand/velmor_icon.svg
  COMMENT "Rendering the kit's pictures"
  VERBATIM)

add_custom_target(velmor_kit_assets ALL DEPENDS ${VELMOR_KIT_MODELS_STAMP} ${VELMOR_KIT_ART_STAMP})
add_dependencies(velmor_kit_assets velmor_assets)

# The game and the kit's tests need the generated files in place.
add_dependencies(velmor velmor_kit_assets)
foreach(t test_kit test_kit_render)
  if(TARGET ${t})
    add_dependencies(${t} velmor_kit_assets kit_models kit_sheet)
  endif()
endforeach()
# The kit's render test draws with the tools' own helpers.
if(TARGET test_kit_render)
  target_link_libraries(test_kit_render PRIVATE velmor_kit)
endif()
