#pragma once
// OpenGL ES 3.0, the common ground of desktop GL ES (through EGL or GLX) and WebGL 2. Only
// calls that WebGL 2 also has belong in the renderer.

#include <GLES3/gl3.h>
