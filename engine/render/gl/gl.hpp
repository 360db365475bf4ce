#pragma once
// The one place that includes the GL ES 3.0 headers (linked directly against libGLESv2).
#include <GLES3/gl3.h>
