# The browser build: WebAssembly + WebGL 2 with Debian's emscripten, configured by
# scripts/web.sh as `emcmake cmake`. It compiles the same platform/, kit/ and game/ as the
# desktop, with the browser's back ends (the web/ folders) in place of the SDL ones, and the
# web app entry (app/web). The page's files end up in STOMP_WEB_OUT: index.html, stomp.js,
# stomp.wasm and stomp.data (the data folder, packed).

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
# -O2: compiles and links sooner than -O3 (the test script builds this tree on every run).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

set(STOMP_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder that receives the page's files")

set(STOMP_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${STOMP_FONT})
  message(FATAL_ERROR "${STOMP_FONT} is missing: install fonts-dejavu-core (scripts/setup.sh)")
endif()

# -fexceptions: the data reader reports bad data by throwing; the toolchain's frozen library
# cache has the libraries built for it.
set(web_flags -fexceptions)
# EM_ASM blocks name their arguments $0, $1...; the coroutine header picks the pre-standard
# coroutine library on purpose.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-dollar-in-identifier-extension
                    -Wno-deprecated-experimental-coroutine ${web_flags})

# Desktop-only sources: SDL's window, input and controller rumble, the user's data folder.
set(STOMP_LAYER_EXCLUDE platform/render/GlWindow.cpp platform/input/SdlInput.cpp platform/services/SdlRumble.cpp
                        platform/services/UserStorage.cpp)
list(TRANSFORM STOMP_LAYER_EXCLUDE PREPEND ${CMAKE_SOURCE_DIR}/)
set(STOMP_LAYER_WEB ON)  # the browser's back ends (the web/ folders)
include(${CMAKE_CURRENT_LIST_DIR}/Deps.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
# Compiled in batches, as the test command's desktop trees are.
include(${CMAKE_CURRENT_LIST_DIR}/Unity.cmake)
stomp_unity(${stomp_layer_object_targets})

file(GLOB app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
list(REMOVE_ITEM app_srcs ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/Window.cpp)

add_executable(stomp ${app_srcs})
target_link_libraries(stomp PRIVATE stomp_game)
target_compile_definitions(stomp PRIVATE STOMP_DEFAULT_DATA_DIR="/data")
target_precompile_headers(stomp REUSE_FROM stomp_platform_data)
stomp_unity(stomp)
set_target_properties(stomp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${STOMP_WEB_OUT} SUFFIX ".js")
target_link_options(stomp PRIVATE
  ${web_flags}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  # The interface font, from the fonts-dejavu-core package, where the canvas looks first.
  "SHELL:--preload-file ${STOMP_FONT}@/data/fonts/DejaVuSans.ttf")
# The packed data follows the data folder.
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET stomp APPEND PROPERTY LINK_DEPENDS ${data_files} ${STOMP_FONT})

configure_file(${CMAKE_SOURCE_DIR}/app/web/index.html ${STOMP_WEB_OUT}/index.html COPYONLY)
