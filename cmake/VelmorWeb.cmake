# WebAssembly build of the rules (the `web` preset, Debian's emscripten): velmor_core and the
# digest runner, which the native comparison test runs under node. No SDL, GL, curl or OpenSSL.

# The header-only libraries come from Debian's /usr/include, but that folder cannot go on the
# include path whole: its C library headers would shadow emscripten's. Link just those headers
# into a folder of their own.
set(VELMOR_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web_include)
file(MAKE_DIRECTORY ${VELMOR_WEB_INCLUDE})
foreach(header nlohmann glm pcg_random.hpp pcg_extras.hpp pcg_uint128.hpp)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run tools/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${header} ${VELMOR_WEB_INCLUDE}/${header} SYMBOLIC)
endforeach()

# emscripten's JavaScript optimiser loads acorn from Debian's node modules at link time.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# One static program: no position-independent code.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

# The rules throw and catch (bad records, refused proofs): keep C++ exceptions working.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Waiting routines hand control from one coroutine to the next (symmetric transfer), which the
# compiler lowers to tail calls: WebAssembly's tail-call feature must be on (node 20 and current
# browsers run it).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# SHA-256 needs OpenSSL, which has no web build here; nothing the rules decide uses it, so the web
# library leaves it out and a program that needs it fails to link.
velmor_glob(CORE_SOURCES src/engine/core src/domain src/persistence)
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/engine/core/sha256_hex\\.cpp$")
add_library(velmor_core STATIC ${CORE_SOURCES} src/engine/core/build_info.cpp)
target_include_directories(velmor_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(velmor_core SYSTEM PUBLIC ${VELMOR_WEB_INCLUDE}
                           ${CMAKE_SOURCE_DIR}/cmake/web)
# The coroutine support of this library version lives in std::experimental (see cmake/web).
target_compile_options(velmor_core PUBLIC -Wno-deprecated-experimental-coroutine)
target_compile_definitions(velmor_core PUBLIC VELMOR_VERSION="${PROJECT_VERSION}")

# The runner reads the fixtures from the source tree through node's file system.
add_executable(digest_runner tests/web/digest_runner.cpp tests/support/test_support.cpp)
target_include_directories(digest_runner PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(digest_runner PRIVATE VELMOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(digest_runner PRIVATE velmor_core)
target_link_options(digest_runner PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                    -sTOTAL_STACK=8MB -sEXIT_RUNTIME=1)
set_target_properties(digest_runner PROPERTIES SUFFIX ".js")
