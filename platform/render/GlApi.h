// The OpenGL API the GL back end is written against, and the first lines of every GLSL
// source it compiles. The desktop has OpenGL 3.3 core and GLSL 3.30; the browser has WebGL 2,
// that is OpenGL ES 3.0 and GLSL ES 3.00, which differ in the version line and in needing
// default precisions. The back end uses only what both have.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace stomp::gl {

#if defined(__EMSCRIPTEN__)
// The name of the device that draws: WebGL hides it behind an extension's name
// (WEBGL_debug_renderer_info, which the page's GlWindow enables where the browser has it).
inline constexpr GLenum kRendererName = 0x9246;  // UNMASKED_RENDERER_WEBGL
inline constexpr const char* kGlslPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr GLenum kRendererName = GL_RENDERER;
inline constexpr const char* kGlslPrelude = "#version 330 core\n";
#endif

}  // namespace stomp::gl
