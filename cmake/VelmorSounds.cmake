# The game's sounds are synthesised at build time by tools/sound_synth into the build tree,
# under their packaged paths (generated/audio/...); none is committed.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(sound_synth PRIVATE PkgConfig::VORBISENC)

set(VELMOR_SOUNDS_STAMP ${VELMOR_GENERATED_DIR}/audio/.sounds.stamp)
add_custom_command(
  OUTPUT ${VELMOR_SOUNDS_STAMP}
  COMMAND sound_synth --out ${VELMOR_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${VELMOR_SOUNDS_STAMP}
  DEPENDS sound_synth
  COMMENT "Synthesising the game's sounds"
  VERBATIM)
add_custom_target(velmor_sounds ALL DEPENDS ${VELMOR_SOUNDS_STAMP})
