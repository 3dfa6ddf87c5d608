# Script mode (cmake -P): lays out the web game's two data packages from the packaged files of the
# source tree and of the native build's generated tree (which wins where both hold a path):
#   FIRST_DIR  what the game needs from its first screen on;
#   LATER_DIR  what only later screens use (the biome kit, the atelier's catalogue picture), which
#              the page fetches once the game runs.
# SVG sources stay out (the runtime loads the PNG drawn beside each), so do build stamps. Sounds
# are re-encoded from WAV to Ogg Vorbis under their own names: the game's decoder reads a sound
# by its content, and Vorbis is a fraction of the download. The poster of the start-up covers is
# left out: a web page shows neither the intro nor the preparation cover.
# Inputs: SOURCE_DIR GENERATED_DIR FIRST_DIR LATER_DIR SOX
foreach(var SOURCE_DIR GENERATED_DIR FIRST_DIR LATER_DIR SOX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "VelmorWebStage.cmake needs ${var}")
  endif()
endforeach()
if(NOT EXISTS ${GENERATED_DIR}/assets/tandel_cidade)
  message(FATAL_ERROR "${GENERATED_DIR} holds no generated kit: build the native game's assets "
                      "first (make web does)")
endif()

set(LATER_PATTERN "^assets/(tandel_biomas/|brand/atelier_catalog)")
set(LEFT_OUT_PATTERN "(\\.svg|\\.stamp|\\.part)$|^assets/brand/quillmarsh_intro_poster")

file(REMOVE_RECURSE ${FIRST_DIR} ${LATER_DIR})
file(MAKE_DIRECTORY ${FIRST_DIR} ${LATER_DIR})
set(staged "")
foreach(root ${GENERATED_DIR} ${SOURCE_DIR})
  foreach(folder data assets materials translations audio scenes)
    if(NOT IS_DIRECTORY ${root}/${folder})
      continue()
    endif()
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/${folder}/*)
    foreach(rel ${files})
      if(rel MATCHES "${LEFT_OUT_PATTERN}" OR rel MATCHES "/\\.")
        continue()
      endif()
      list(FIND staged "${rel}" seen)
      if(NOT seen EQUAL -1)
        continue()  # the generated tree's copy came first
      endif()
      list(APPEND staged "${rel}")
      if(rel MATCHES "${LATER_PATTERN}")
        set(out ${LATER_DIR}/${rel})
      else()
        set(out ${FIRST_DIR}/${rel})
      endif()
      get_filename_component(out_dir ${out} DIRECTORY)
      file(MAKE_DIRECTORY ${out_dir})
      if(rel MATCHES "\\.wav$")
        execute_process(COMMAND ${SOX} ${root}/${rel} -t ogg -C 4 ${out}
                        RESULT_VARIABLE sox_result ERROR_VARIABLE sox_error)
        if(NOT sox_result EQUAL 0)
          message(FATAL_ERROR "could not encode ${rel}: ${sox_error}")
        endif()
      else()
        file(COPY_FILE ${root}/${rel} ${out})
      endif()
    endforeach()
  endforeach()
endforeach()
list(LENGTH staged count)
message(STATUS "web package: ${count} files")
