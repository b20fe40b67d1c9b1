// The pixels per CSS pixel the canvas is drawn at, for SDL's browser window (linked with
// --js-library): the page's choice (Module.ostrelPixelRatio, below the screen's own on a software
// rasterizer) instead of the screen's, so the canvas size, the drawable size and the pointer
// positions SDL derives from it stay in step.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    if (Module["ostrelPixelRatio"]) return Module["ostrelPixelRatio"]();
    return (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
  },
});
