#pragma once
// What a WebGL context hides behind "WebKit WebGL": the name of the rasterizer under it.
// Engine-internal.
#include <string>

namespace ostrel::web {

// The browser's own name for the graphics device of the current context (e.g. "ANGLE (...
// SwiftShader ...)"); empty when the browser keeps it to itself.
std::string UnmaskedRenderer();

}  // namespace ostrel::web
