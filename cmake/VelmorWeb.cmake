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

# ---------------------------------------------------------------- the game in a web page
# The whole game for the browser: the engine on the browser's platform layer
# (src/engine/platform/web: emscripten's html5 API, WebGL 2, Web Audio, fetch, IndexedDB), the
# screens, board and shell unchanged, our own page (web/) and the packaged files in two data
# packages. The packaged files the native build generates (icons, kit, sounds, pictures) come
# from its generated tree, which `make web` builds first.
option(VELMOR_WEB_GAME "Build the game for the web page as well as the rules" ON)
if(NOT VELMOR_WEB_GAME)
  return()
endif()

set(VELMOR_NATIVE_GENERATED_DIR ${CMAKE_SOURCE_DIR}/build/generated CACHE PATH
    "The native build's generated tree (make web builds it)")
foreach(header tiny_gltf.h stb)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run tools/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${header} ${VELMOR_WEB_INCLUDE}/${header} SYMBOLIC)
endforeach()

# Native-only pieces and their web replacements: SDL's window and sound (the browser's platform
# layer), libcurl (the browser's fetch), librsvg (pictures drawn at build time), libwebp (the
# browser decodes WebP pictures), OpenSSL's digest (musl's SHA-256 from emscripten's C library).
velmor_glob(WEB_ENGINE_SOURCES src/engine/render src/engine/ui src/engine/audio src/engine/net
            src/engine/platform)
list(FILTER WEB_ENGINE_SOURCES EXCLUDE REGEX
     "/src/engine/(platform/sdl_platform|audio/sdl_audio_device|net/curl_http_client|ui/svg_raster|render/image_webp)\\.cpp$")
add_library(velmor_engine STATIC ${WEB_ENGINE_SOURCES} src/engine/engine_info.cpp
            src/engine/platform/web/musl_sha256.c)
target_link_libraries(velmor_engine PUBLIC velmor_core)
target_include_directories(velmor_engine SYSTEM PUBLIC ${VELMOR_WEB_INCLUDE}/stb)
# The C library's SHA-256 is compiled as it ships, from the toolchain's own sources.
set(VELMOR_MUSL_CRYPT_DIR ${EMSCRIPTEN_ROOT_PATH}/system/lib/libc/musl/src/crypt)
if(NOT EXISTS ${VELMOR_MUSL_CRYPT_DIR}/crypt_sha256.c)
  message(FATAL_ERROR "emscripten's C library sources are missing: ${VELMOR_MUSL_CRYPT_DIR}")
endif()
set_source_files_properties(src/engine/platform/web/musl_sha256.c PROPERTIES
  INCLUDE_DIRECTORIES ${VELMOR_MUSL_CRYPT_DIR} COMPILE_OPTIONS -w)

velmor_glob(WEB_GAME_SOURCES src/presentation src/scenes src/shell)
add_library(velmor_game STATIC ${WEB_GAME_SOURCES})
target_link_libraries(velmor_game PUBLIC velmor_engine)

set(VELMOR_WEB_GAME_DIR ${CMAKE_BINARY_DIR}/game)
add_executable(velmor_web src/main_web.cpp)
target_link_libraries(velmor_web PRIVATE velmor_game)
set_target_properties(velmor_web PROPERTIES OUTPUT_NAME velmor SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${VELMOR_WEB_GAME_DIR})
target_link_options(velmor_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=8MB -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,UTF8ToString]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  -lidbfs.js)

include(${CMAKE_SOURCE_DIR}/cmake/VelmorWebPage.cmake)
