# The verifier's fuzz targets: fuzz/<name>.cpp -> bin/fuzz_<name>, each a libFuzzer program over
# velmor_core, and bin/fuzz_seeds, which writes their starting inputs. Built by the fuzz preset
# (clang with the address and undefined-behaviour sanitizers); tools/fuzz.sh runs them.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz targets need clang's libFuzzer (cmake --preset fuzz)")
endif()

file(GLOB VELMOR_FUZZ_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
foreach(f ${VELMOR_FUZZ_FILES})
  get_filename_component(name ${f} NAME_WE)
  if(name STREQUAL "seeds")
    add_executable(fuzz_seeds ${f})
  else()
    add_executable(fuzz_${name} ${f})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endif()
  target_link_libraries(fuzz_${name} PRIVATE velmor_core)
  # The seeds come from the tests' own generators (tests/domain/endless/scripted_pilot.h).
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(fuzz_${name} PRIVATE VELMOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endforeach()
