# The browser build: WebAssembly + WebGL 2 with Debian's emscripten, configured by
# scripts/web.sh as `emcmake cmake`. It compiles the same platform/, kit/ and game/ as the
# desktop, with the browser's back ends (the web/ folders) in place of the SDL ones, and the
# web app entry (app/web). The page's files end up in STOMP_WEB_OUT (a folder of their own,
# which the page server serves): index.html, stomp.js, stomp.wasm, stomp.data (the data
# folder, packed), the manifest, the icons and the service worker, each with .gz and .br twins.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
# The page is built for size: -Oz with link-time optimisation (the linker drops what no
# frame reaches and inlines across the layers: 7% less than -Oz alone), then binaryen's
# wasm-opt once more over the linked module; only the modules a frame spends its time in are
# compiled for speed (STOMP_WEB_FAST, below). STOMP_WEB_OPT=speed builds everything -O3 with
# link-time optimisation, for comparison (a third larger).
set(STOMP_WEB_OPT size CACHE STRING "Optimise the page for size (-Oz and LTO) or speed (-O3 and LTO)")
set_property(CACHE STOMP_WEB_OPT PROPERTY STRINGS size speed)
if(STOMP_WEB_OPT STREQUAL "speed")
  set(web_opt -O3 -flto)
else()
  set(web_opt -Oz -flto)
endif()
string(REPLACE ";" " " web_opt_flags "${web_opt}")
set(CMAKE_CXX_FLAGS_RELEASE "${web_opt_flags} -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${web_opt_flags} -DNDEBUG")

option(STOMP_WEB_PROFILE "Keep the wasm's function names (a page to profile, not to ship)" OFF)
set(STOMP_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder that receives the page's files")

set(STOMP_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${STOMP_FONT})
  message(FATAL_ERROR "${STOMP_FONT} is missing: install fonts-dejavu-core (scripts/setup.sh)")
endif()

# The data reader reports bad data by throwing. WebAssembly's own exceptions
# (-fwasm-exceptions; the toolchain's library cache has libc++ and libc++abi built for them)
# cost nothing until something throws, where JavaScript's emulation (-fexceptions) sends
# every call that may throw through a JavaScript trampoline (STOMP_WEB_EH=js, for browsers
# without them).
set(STOMP_WEB_EH wasm CACHE STRING "Exceptions as WebAssembly's own (wasm) or emulated through JavaScript (js)")
set_property(CACHE STOMP_WEB_EH PROPERTY STRINGS wasm js)
if(STOMP_WEB_EH STREQUAL "js")
  set(web_flags -fexceptions)
else()
  set(web_flags -fwasm-exceptions)
  set(web_wasm_opt_flags --enable-exception-handling)
endif()
# EM_ASM blocks name their arguments $0, $1...; the coroutine header picks the pre-standard
# coroutine library on purpose.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-dollar-in-identifier-extension
                    -Wno-deprecated-experimental-coroutine ${web_flags})

# Desktop-only sources: SDL's window, input and controller rumble, the user's data folder,
# the opening of OpenAL's shared library.
set(STOMP_LAYER_EXCLUDE platform/render/GlWindow.cpp platform/input/SdlInput.cpp platform/services/SdlRumble.cpp
                        platform/services/UserStorage.cpp platform/audio/AlLibrary.cpp)
list(TRANSFORM STOMP_LAYER_EXCLUDE PREPEND ${CMAKE_SOURCE_DIR}/)
set(STOMP_LAYER_WEB ON)  # the browser's back ends (the web/ folders)
include(${CMAKE_CURRENT_LIST_DIR}/Deps.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
# Compiled in batches, as the test command's desktop trees are.
include(${CMAKE_CURRENT_LIST_DIR}/Unity.cmake)
stomp_unity(${stomp_layer_object_targets})

# The platform modules a frame spends its time in, compiled for speed (-O3) while the rest
# stay built for size: code compiled -Oz carries its size attributes into link-time
# optimisation, which then inlines and unrolls only the fast modules. A precompiled header
# holds the optimisation level it was made at: the core module's (fast, the standard
# containers) serves the fast modules, and no module built for size takes one from them.
set(STOMP_WEB_FAST "core;scene;physics;render;anim" CACHE STRING "Platform modules (or kit, game) compiled for speed in the size-built page (e.g. core;scene;physics)")
if(STOMP_WEB_FAST AND STOMP_WEB_OPT STREQUAL "size")
  set(web_link_opt -O3 -flto)
  list(APPEND STOMP_WEB_FAST core)
  list(REMOVE_DUPLICATES STOMP_WEB_FAST)
  foreach(mod ${STOMP_WEB_FAST})
    set(t stomp_platform_${mod})
    if(mod STREQUAL "kit" OR mod STREQUAL "game")
      set(t stomp_${mod}_objects)
    endif()
    if(NOT TARGET ${t} OR mod STREQUAL "data")
      message(FATAL_ERROR "STOMP_WEB_FAST: '${mod}' is not a platform module or layer that can be built for speed")
    endif()
    target_compile_options(${t} PRIVATE -O3)
    if(NOT mod STREQUAL "core")
      set_property(TARGET ${t} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM stomp_platform_core)
    endif()
  endforeach()
  if(NOT scene IN_LIST STOMP_WEB_FAST)
    message(FATAL_ERROR "STOMP_WEB_FAST: the scene module shares the core module's header: name it too")
  endif()
else()
  set(web_link_opt ${web_opt})
endif()

file(GLOB app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
list(REMOVE_ITEM app_srcs ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/Window.cpp)

# The game's code compiled once, linked twice: the page (stomp) and the playable ad
# (stomp_playable, with only the title and levels 1 to 3 in its data).
add_library(stomp_app OBJECT ${app_srcs})
target_link_libraries(stomp_app PUBLIC stomp_game)
target_compile_definitions(stomp_app PRIVATE STOMP_DEFAULT_DATA_DIR="/data")
target_precompile_headers(stomp_app REUSE_FROM stomp_platform_data)
stomp_unity(stomp_app)

# The page's data folder: data/ made compact by tools/pagedata.py (JSON without the white
# space between tokens, the interface font cut down to the Latin script; every other file as
# it is), packed into stomp.data beside stomp.js.
find_program(STOMP_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(STOMP_WASM_OPT wasm-opt REQUIRED)
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
# A fixed heap, never grown (a phone's browser may end a page that asks for more; growing
# also copies the whole heap while a level plays).
set(STOMP_WEB_HEAP 134217728 CACHE STRING "The page's fixed heap in bytes (at most 256 MiB)")

# stomp_web_program(TARGET OUT_DIR [scene files...]): the program, its packed data (only the
# scenes named, if any) and its files in OUT_DIR; binaryen's optimiser runs once more over the
# linked module, for size.
function(stomp_web_program target out)
  set(data_dir ${CMAKE_BINARY_DIR}/${target}.data)
  set(stamp ${CMAKE_BINARY_DIR}/${target}.data.stamp)
  set(scene_args "")
  if(ARGN)
    string(REPLACE ";" "," scenes "${ARGN}")
    set(scene_args --scenes ${scenes})
  endif()
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${STOMP_PYTHON} ${CMAKE_SOURCE_DIR}/tools/pagedata.py ${CMAKE_SOURCE_DIR}/data ${data_dir} --font ${STOMP_FONT}
            ${scene_args}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${data_files} ${STOMP_FONT} ${CMAKE_SOURCE_DIR}/tools/pagedata.py
    COMMENT "Packing the data of ${target}")
  add_custom_target(${target}_data DEPENDS ${stamp})
  add_executable(${target} $<TARGET_OBJECTS:stomp_app>)
  add_dependencies(${target} ${target}_data)
  target_link_libraries(${target} PRIVATE stomp_game)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME stomp RUNTIME_OUTPUT_DIRECTORY ${out} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    ${web_flags} ${web_link_opt}
    -sALLOW_MEMORY_GROWTH=0 -sINITIAL_MEMORY=${STOMP_WEB_HEAP}
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
    "SHELL:--preload-file ${data_dir}@/data")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamp})
  if(STOMP_WEB_PROFILE)
    # Function names kept, for the profiles of bench/webframe.py.
    target_link_options(${target} PRIVATE --profiling-funcs)
    set(strip -g --strip-producers)
  else()
    set(strip --strip-debug --strip-producers)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${STOMP_WASM_OPT} -Oz ${web_wasm_opt_flags} ${strip} ${out}/stomp.wasm -o ${out}/stomp.wasm
    COMMENT "Optimising ${target}'s wasm for size")
endfunction()

stomp_web_program(stomp ${STOMP_WEB_OUT})
set(STOMP_PLAYABLE_OUT "${CMAKE_BINARY_DIR}/playable" CACHE PATH "Folder that receives the playable ad's parts")
stomp_web_program(stomp_playable ${STOMP_PLAYABLE_OUT} title.json level1.json level2.json level3.json)
set_target_properties(stomp_playable stomp_playable_data PROPERTIES EXCLUDE_FROM_ALL ON)

# The page's own files (index.html, the shell, the manifest, the icons, the service worker
# stamped with the build's version) and a .gz and .br twin of each file the server may send
# compressed (tools/webpage.py).
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.html ${CMAKE_SOURCE_DIR}/app/web/*.js
     ${CMAKE_SOURCE_DIR}/app/web/*.webmanifest ${CMAKE_SOURCE_DIR}/app/web/icons/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
  COMMAND ${STOMP_PYTHON} ${CMAKE_SOURCE_DIR}/tools/webpage.py finish ${STOMP_WEB_OUT} --web ${CMAKE_SOURCE_DIR}/app/web
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
  DEPENDS stomp ${web_page_files} ${CMAKE_SOURCE_DIR}/tools/webpage.py
  COMMENT "Finishing the page")
add_custom_target(stomp_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)
