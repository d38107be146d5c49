#pragma once
// The GLES 3 API: through libepoxy on the desktop, straight from the browser's WebGL 2 on the web.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
