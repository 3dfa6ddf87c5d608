# tools/<name>/*.cpp -> build/bin/<name>; bench/<name>.cpp -> build/bin/bench_<name>.
# Each links the smallest of our libraries its own includes ask for: velmor_core for the rules
# and engine/core, velmor_engine for the rest of engine/, velmor_game for presentation, scenes and
# the shell (the main controller).
function(velmor_library_for out)
  # A changed include list can change the library, so editing a source re-checks it.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  set(lib velmor_core)
  foreach(f ${ARGN})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line ${includes})
      if(line MATCHES "\"(presentation|scenes|shell)/|\"main_desktop")
        set(${out} velmor_game PARENT_SCOPE)
        return()
      elseif(line MATCHES "\"engine/(render|ui|audio|net|platform)/")
        set(lib velmor_engine)
      endif()
    endforeach()
  endforeach()
  set(${out} ${lib} PARENT_SCOPE)
endfunction()

file(GLOB VELMOR_TOOL_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tools/*)
foreach(d ${VELMOR_TOOL_DIRS})
  # The kit's tools (tools/kit_*) are built by cmake/VelmorKit.cmake with a smaller library.
  if(IS_DIRECTORY ${d} AND NOT d MATCHES "/kit_[^/]*$")
    file(GLOB_RECURSE tool_sources CONFIGURE_DEPENDS ${d}/*.cpp)
    if(tool_sources)
      file(GLOB_RECURSE tool_headers CONFIGURE_DEPENDS ${d}/*.h)
      get_filename_component(name ${d} NAME)
      velmor_library_for(lib ${tool_sources} ${tool_headers})
      add_executable(${name} ${tool_sources})
      target_link_libraries(${name} PRIVATE ${lib})
      # The development server is the tests' loopback game server as a program.
      if(name STREQUAL "dev_server")
        target_link_libraries(${name} PRIVATE velmor_test_http)
        target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      endif()
      target_compile_definitions(${name} PRIVATE VELMOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    endif()
  endif()
endforeach()

file(GLOB VELMOR_BENCH_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(f ${VELMOR_BENCH_FILES})
  get_filename_component(name ${f} NAME_WE)
  velmor_library_for(lib ${f})
  add_executable(bench_${name} ${f})
  target_link_libraries(bench_${name} PRIVATE ${lib} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(bench_${name} PRIVATE VELMOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Benchmarks build their inputs with the tests' generators (tests/support).
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endforeach()
