# The layers as targets, for the desktop, the browser and the fuzz targets alike:
#
#   stomp_platform  the engine layer: one object library per module (platform/core,
#                   platform/physics, ...; a module's subfolders are its own), each linking
#                   privately the libraries it uses (cmake/Deps.cmake)
#   stomp_kit       the kit's sources, on the engine layer
#   stomp_game      the game's sources, on the kit
#
# Types register themselves from static objects, so a program links every object of a layer
# it uses: linking stomp_platform, stomp_kit or stomp_game brings the layer's objects and
# those of the layers below, with their libraries at link time only.
#
# STOMP_LAYER_EXCLUDE lists sources left out (the desktop's back ends in the browser);
# STOMP_LAYER_WEB set includes the web/ folders (the browser's back ends) instead of
# leaving them out.
#
# On the desktop, the sources that talk to the window's libraries (SDL and OpenGL: the files
# named Gl* and Sdl*) are object libraries of their own, stomp_platform_<module>_devices, that
# stomp_platform carries along. stomp_platform_headless is the engine layer without them and
# with the headless/ folders' stand-ins (no controller to rumble): the runner's headless
# program (CMakeLists.txt) starts without loading SDL, GL or what they load.

if(NOT STOMP_ROOT)
  set(STOMP_ROOT ${CMAKE_SOURCE_DIR})  # the repository (the fuzz project sets it)
endif()

# What each engine module links beyond the engine's own modules.
set(stomp_module_deps_physics stomp_dep_bullet)
set(stomp_module_deps_audio stomp_dep_openal)
set(stomp_module_deps_render stomp_dep_gl stomp_dep_sdl stomp_dep_stb)
set(stomp_module_deps_ui stomp_dep_stb)
set(stomp_module_deps_input stomp_dep_sdl)
set(stomp_module_deps_services stomp_dep_sdl)
# The browser compiles the stb implementations in the core module (platform/core/web).
set(stomp_module_deps_core "")
if(STOMP_LAYER_WEB)
  set(stomp_module_deps_core stomp_dep_stb)
endif()

function(stomp_layer_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${STOMP_ROOT}/${dir}/*.cpp)
  foreach(src ${srcs})
    file(RELATIVE_PATH rel ${STOMP_ROOT} ${src})
    if((rel MATCHES "(^|/)web/" AND NOT STOMP_LAYER_WEB) OR rel MATCHES "(^|/)headless/" OR src IN_LIST STOMP_LAYER_EXCLUDE)
      list(REMOVE_ITEM srcs ${src})
    endif()
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# The window's libraries, which the headless program goes without.
set(stomp_window_deps stomp_dep_gl stomp_dep_sdl)

add_library(stomp_platform INTERFACE)
target_include_directories(stomp_platform INTERFACE ${STOMP_ROOT})
target_link_libraries(stomp_platform INTERFACE stomp_dep_json)
add_library(stomp_platform_headless INTERFACE)
target_include_directories(stomp_platform_headless INTERFACE ${STOMP_ROOT})
target_link_libraries(stomp_platform_headless INTERFACE stomp_dep_json)
file(GLOB platform_modules LIST_DIRECTORIES true ${STOMP_ROOT}/platform/*)
set(stomp_module_targets "")
foreach(mdir ${platform_modules})
  if(NOT IS_DIRECTORY ${mdir})
    continue()
  endif()
  get_filename_component(mod ${mdir} NAME)
  stomp_layer_sources(srcs platform/${mod})
  if(NOT srcs)
    continue()
  endif()
  set(device_srcs "")
  if(NOT STOMP_LAYER_WEB)
    foreach(src ${srcs})
      get_filename_component(n ${src} NAME)
      if(n MATCHES "^(Gl|Sdl)[A-Z]")
        list(APPEND device_srcs ${src})
      endif()
    endforeach()
    if(device_srcs)
      list(REMOVE_ITEM srcs ${device_srcs})
    endif()
  endif()
  set(t stomp_platform_${mod})
  set(mod_targets ${t})
  add_library(${t} OBJECT ${srcs})
  if(device_srcs)
    add_library(${t}_devices OBJECT ${device_srcs})
    list(APPEND mod_targets ${t}_devices)
  endif()
  foreach(mt ${mod_targets})
    target_include_directories(${mt} PUBLIC ${STOMP_ROOT})
    # core and scene know no JSON; the data module and everything above read it.
    if(NOT mod STREQUAL "core" AND NOT mod STREQUAL "scene")
      target_link_libraries(${mt} PUBLIC stomp_dep_json)
    endif()
    if(stomp_module_deps_${mod})
      target_link_libraries(${mt} PRIVATE ${stomp_module_deps_${mod}})
    endif()
    target_sources(stomp_platform INTERFACE $<TARGET_OBJECTS:${mt}>)
    list(APPEND stomp_module_targets ${mt})
  endforeach()
  target_sources(stomp_platform_headless INTERFACE $<TARGET_OBJECTS:${t}>)
  # The libraries a module links privately are needed where the program links.
  foreach(dep ${stomp_module_deps_${mod}})
    target_link_libraries(stomp_platform INTERFACE $<LINK_ONLY:${dep}>)
    if(NOT dep IN_LIST stomp_window_deps)
      target_link_libraries(stomp_platform_headless INTERFACE $<LINK_ONLY:${dep}>)
    endif()
  endforeach()
  # The module's stand-ins for the headless program.
  file(GLOB_RECURSE headless_srcs CONFIGURE_DEPENDS ${mdir}/headless/*.cpp)
  if(headless_srcs AND NOT STOMP_LAYER_WEB)
    add_library(${t}_headless OBJECT ${headless_srcs})
    target_include_directories(${t}_headless PUBLIC ${STOMP_ROOT})
    target_sources(stomp_platform_headless INTERFACE $<TARGET_OBJECTS:${t}_headless>)
  endif()
endforeach()

# The standard containers and the JSON library dominate compile time: precompiled once for
# the modules without JSON, once for the rest.
target_precompile_headers(stomp_platform_core PRIVATE <string> <vector> <map> <memory> <functional>)
target_precompile_headers(stomp_platform_scene REUSE_FROM stomp_platform_core)
target_precompile_headers(stomp_platform_data PRIVATE <nlohmann/json.hpp> <string> <vector> <map> <memory>
                          <functional>)
foreach(t ${stomp_module_targets})
  if(NOT t MATCHES "_(core|scene|data)$" AND NOT t MATCHES "_(core|scene)_devices$")
    target_precompile_headers(${t} REUSE_FROM stomp_platform_data)
  endif()
endforeach()

foreach(layer kit game)
  stomp_layer_sources(srcs ${layer})
  add_library(stomp_${layer}_objects OBJECT ${srcs})
  target_include_directories(stomp_${layer}_objects PUBLIC ${STOMP_ROOT})
  target_link_libraries(stomp_${layer}_objects PUBLIC stomp_dep_json)
  target_precompile_headers(stomp_${layer}_objects REUSE_FROM stomp_platform_data)
  add_library(stomp_${layer} INTERFACE)
  target_sources(stomp_${layer} INTERFACE $<TARGET_OBJECTS:stomp_${layer}_objects>)
endforeach()
target_link_libraries(stomp_kit INTERFACE stomp_platform)
target_link_libraries(stomp_game INTERFACE stomp_kit)
set(stomp_layer_object_targets ${stomp_module_targets} stomp_kit_objects stomp_game_objects)
