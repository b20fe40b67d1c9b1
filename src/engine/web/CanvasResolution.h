#pragma once
// The canvas's drawing buffer in the browser. Engine-internal.

namespace ostrel::web {

// Asks the page to draw the canvas at fewer pixels than its size on the screen (the browser
// scales it up); for software rasterizers, where filling pixels is most of the frame. Takes
// effect at once (the window sees a resize). False when the page keeps the full resolution.
bool LowerCanvasResolution();

}  // namespace ostrel::web
