#pragma once
// The one place that picks the GL entry points: libepoxy on desktop, the system GLES 3 header on
// the web build. Code and shaders stay within the GL 3.3 core / GLES 3.0 common dialect.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define VELMOR_GLES 1
#else
#include <epoxy/gl.h>
#endif
