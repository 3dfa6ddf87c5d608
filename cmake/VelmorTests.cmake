# Every folder under tests/ with *_test.cpp files becomes one GoogleTest executable named after
# the folder (tests/domain/endless -> test_domain_endless). Files ending in _render_test.cpp
# form a second executable labelled "render" (offscreen GL), files ending in
# _integration_test.cpp a third labelled "integration". The folder decides the library linked:
# engine/core, domain, persistence and code (the layer check) tests link velmor_core (the asan
# preset builds only those), other engine tests link velmor_engine, the rest velmor_game. Integration tests also get the engine (its HTTP
# client) and the loopback test server (tests/support/test_http_server, on cpp-httplib).

file(GLOB_RECURSE VELMOR_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
# The loopback test server needs cpp-httplib; only the integration tests link it.
list(FILTER VELMOR_TEST_SUPPORT EXCLUDE REGEX "/test_(http|game)_server\\.cpp$")
add_library(velmor_test_support STATIC ${VELMOR_TEST_SUPPORT} ${CMAKE_SOURCE_DIR}/tests/support/test_support.cpp)
target_link_libraries(velmor_test_support PUBLIC velmor_core GTest::gtest GTest::gmock)
target_include_directories(velmor_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(velmor_test_support PUBLIC
  VELMOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VELMOR_BINARY_DIR="${CMAKE_BINARY_DIR}")

if(NOT VELMOR_CORE_ONLY)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  find_package(OpenSSL REQUIRED COMPONENTS SSL Crypto)
  add_library(velmor_test_http STATIC ${CMAKE_SOURCE_DIR}/tests/support/test_http_server.cpp
              ${CMAKE_SOURCE_DIR}/tests/support/test_game_server.cpp)
  target_link_libraries(velmor_test_http PUBLIC velmor_test_support
                        PRIVATE PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
endif()

file(GLOB_RECURSE VELMOR_TEST_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
set(VELMOR_TEST_GROUPS)
foreach(f ${VELMOR_TEST_FILES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${f})
  get_filename_component(dir ${rel} DIRECTORY)
  if(dir MATCHES "^support")
    continue()
  endif()
  if(f MATCHES "_render_test\\.cpp$")
    set(kind render)
  elseif(f MATCHES "_integration_test\\.cpp$")
    set(kind integration)
  else()
    set(kind unit)
  endif()
  string(REPLACE "/" "_" group "${dir}")
  set(key "${group}|${kind}")
  list(APPEND VELMOR_TEST_GROUPS "${key}")
  list(APPEND "VELMOR_FILES_${key}" ${f})
endforeach()
list(REMOVE_DUPLICATES VELMOR_TEST_GROUPS)

foreach(key ${VELMOR_TEST_GROUPS})
  string(REPLACE "|" ";" parts "${key}")
  list(GET parts 0 group)
  list(GET parts 1 kind)
  if(group MATCHES "^(engine_core|domain|persistence|code)")
    set(lib velmor_core)
  elseif(group MATCHES "^engine")
    set(lib velmor_engine)
  else()
    set(lib velmor_game)
  endif()
  # Integration tests talk over real sockets to the loopback test server through the engine's
  # HTTP client, whatever library they test; the core-only build has neither.
  set(extra)
  if(kind STREQUAL "integration")
    if(VELMOR_CORE_ONLY)
      continue()
    endif()
    if(lib STREQUAL "velmor_core")
      set(lib velmor_engine)
    endif()
    set(extra velmor_test_http)
  endif()
  if(VELMOR_CORE_ONLY AND NOT lib STREQUAL "velmor_core")
    continue()
  endif()
  set(exe "test_${group}")
  if(NOT kind STREQUAL "unit")
    set(exe "${exe}_${kind}")
  endif()
  add_executable(${exe} ${VELMOR_FILES_${key}})
  target_link_libraries(${exe} PRIVATE ${lib} ${extra} velmor_test_support GTest::gtest_main)
  # Render tests choose the offscreen video driver themselves before SDL starts.
  set(env "VELMOR_TEST=1")
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS "${kind}" ENVIRONMENT "${env}"
    DISCOVERY_TIMEOUT 60)
endforeach()
