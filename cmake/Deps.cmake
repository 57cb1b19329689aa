# The libraries the layers build on, described once for the desktop (CMakeLists.txt), the
# browser (cmake/Web.cmake) and the fuzz targets (tests/fuzz/CMakeLists.txt). Each becomes an
# interface target that a module links where it uses the library, privately when no header
# of the module shows it:
#
#   stomp_dep_json    the JSON library (level data, the dump, the runner's files)
#   stomp_dep_bullet  physics (platform/physics)
#   stomp_dep_openal  sound (platform/audio; on the desktop its headers, the library is opened)
#   stomp_dep_gl      OpenGL 3.3 / WebGL 2 (platform/render)
#   stomp_dep_sdl     the desktop's window, input and controller rumble
#   stomp_dep_stb     image and font decoding (platform/render, platform/ui)
#
# The browser's libraries are emscripten's own (SDL, GL and OpenAL are link options there),
# plus Bullet built for WebAssembly by scripts/web.sh and the header-only Debian packages.

foreach(dep json bullet openal gl sdl stb)
  add_library(stomp_dep_${dep} INTERFACE)
endforeach()

if(NOT EMSCRIPTEN)
  find_package(nlohmann_json 3.11 REQUIRED)
  find_package(Bullet REQUIRED)
  find_package(OpenAL REQUIRED)
  find_package(SDL2 REQUIRED CONFIG)
  find_package(OpenGL REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

  target_link_libraries(stomp_dep_json INTERFACE nlohmann_json::nlohmann_json)
  target_include_directories(stomp_dep_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(stomp_dep_bullet INTERFACE ${BULLET_LIBRARIES})
  # Headers only (in the system's include folder): the audio module opens the library when
  # it first makes a context (platform/audio/AlLibrary.h), so no program starts by loading it.
  target_link_libraries(stomp_dep_openal INTERFACE ${CMAKE_DL_LIBS})
  target_link_libraries(stomp_dep_gl INTERFACE OpenGL::GL)
  target_compile_definitions(stomp_dep_gl INTERFACE GL_GLEXT_PROTOTYPES)
  target_link_libraries(stomp_dep_sdl INTERFACE SDL2::SDL2)
  # stb is small and Debian ships its archive too: linked in, no program loads it at start.
  find_library(STOMP_STB_ARCHIVE libstb.a)
  if(STOMP_STB_ARCHIVE)
    target_include_directories(stomp_dep_stb SYSTEM INTERFACE ${STB_INCLUDE_DIRS})
    target_link_libraries(stomp_dep_stb INTERFACE ${STOMP_STB_ARCHIVE} m)
  else()
    target_link_libraries(stomp_dep_stb INTERFACE PkgConfig::STB)
  endif()
  return()
endif()

set(STOMP_BULLET_ROOT "" CACHE PATH "Bullet built for WebAssembly (holds include/bullet and lib/)")
if(NOT EXISTS "${STOMP_BULLET_ROOT}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "STOMP_BULLET_ROOT (${STOMP_BULLET_ROOT}) holds no WebAssembly Bullet; scripts/web.sh builds it")
endif()

# Header-only Debian packages, seen through a folder that holds nothing else (the system
# include folder itself would bring the desktop's C library headers along).
set(deb_inc ${CMAKE_BINARY_DIR}/deb-include)
file(MAKE_DIRECTORY ${deb_inc})
foreach(pkg nlohmann stb)
  if(NOT EXISTS ${deb_inc}/${pkg})
    file(CREATE_LINK /usr/include/${pkg} ${deb_inc}/${pkg} SYMBOLIC)
  endif()
endforeach()
# The glTF reader is one header beside them (libtinygltf-dev).
if(NOT EXISTS ${deb_inc}/tiny_gltf.h)
  file(CREATE_LINK /usr/include/tiny_gltf.h ${deb_inc}/tiny_gltf.h SYMBOLIC)
endif()
# The sound back end names OpenAL Soft's extension constants and types (its loopback device
# is for headless runs; the browser's OpenAL has none and the back end then uses the
# device). emscripten ships only the core headers: Debian's extension headers are put
# beside them, so that their "al.h" and "alc.h" are emscripten's.
file(MAKE_DIRECTORY ${deb_inc}/AL)
foreach(h al.h alc.h)
  if(NOT EXISTS ${deb_inc}/AL/${h})
    file(CREATE_LINK ${EMSCRIPTEN_SYSROOT}/include/AL/${h} ${deb_inc}/AL/${h} SYMBOLIC)
  endif()
endforeach()
foreach(h alext.h efx.h)
  # emscripten's core headers leave out the calling-convention macros these use.
  file(WRITE ${deb_inc}/AL/${h}.in "#pragma once\n#include \"al.h\"\n#include \"alc.h\"\n"
       "#ifndef AL_APIENTRY\n#define AL_APIENTRY\n#endif\n#ifndef ALC_APIENTRY\n#define ALC_APIENTRY\n#endif\n"
       "#include \"/usr/include/AL/${h}\"\n")
  configure_file(${deb_inc}/AL/${h}.in ${deb_inc}/AL/${h} COPYONLY)
endforeach()

target_include_directories(stomp_dep_json SYSTEM INTERFACE ${deb_inc})
target_include_directories(stomp_dep_stb SYSTEM INTERFACE ${deb_inc}/stb)
target_include_directories(stomp_dep_openal SYSTEM INTERFACE ${deb_inc})
target_link_options(stomp_dep_openal INTERFACE -lopenal)
target_link_options(stomp_dep_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
target_include_directories(stomp_dep_bullet SYSTEM INTERFACE ${STOMP_BULLET_ROOT}/include/bullet)
target_link_libraries(stomp_dep_bullet INTERFACE ${STOMP_BULLET_ROOT}/lib/libBulletDynamics.a
                      ${STOMP_BULLET_ROOT}/lib/libBulletCollision.a ${STOMP_BULLET_ROOT}/lib/libLinearMath.a)
