// The page around the game (linked with --pre-js, ahead of the data folder's script): the canvas
// at 9:16 filling the window, the flags taken from the address, audio started by the first tap,
// analytics lines in the console and a downloadable log, and `window.ostrel` for tests.
//
// Address flags: ?seed=N&script=FILE&ads=MODE&skip-loading&verbose&play-tower=N (FILE is a
// script on the same site, fetched before the program starts); &step holds the game's loop from
// the start, for a test that runs the frames itself (`ostrel.step`).
(function () {
  var AUTOMATION = "/automation";
  var params = new URLSearchParams(location.search);
  var args = [];
  var number = /^[0-9]{1,19}$/;
  var word = /^[a-z-]{1,32}$/;
  if (params.has("seed") && number.test(params.get("seed"))) args.push("--seed", params.get("seed"));
  if (params.has("ads") && word.test(params.get("ads"))) args.push("--ads", params.get("ads"));
  if (params.has("play-tower") && number.test(params.get("play-tower")))
    args.push("--play-tower", params.get("play-tower"));
  if (params.has("skip-loading")) args.push("--skip-loading");
  if (params.has("verbose")) args.push("--verbose");
  // Only a script of this site: an address is never a way to run someone else's file.
  var scriptUrl = null;
  if (params.has("script")) {
    try {
      var u = new URL(params.get("script"), location.href);
      if (u.origin === location.origin) scriptUrl = u.href;
      else console.error("script: only a file of this site is played, not " + u.href);
    } catch (e) {
      console.error("script: not an address: " + params.get("script"));
    }
  }
  if (scriptUrl) args.push("--script", AUTOMATION + "/script.txt");
  args.push("--dump", AUTOMATION + "/exit-dump.json");
  Module["arguments"] = args;

  // --- the canvas: the largest 9:16 box of the window, drawn at the screen's own pixels ---
  // On a software rasterizer (the game asks for it: ostrelLowerResolution) at half of them each
  // way, as filling pixels is most of its frame; never under LEGIBLE_ROWS rows, where the
  // interface's smallest texts stay readable. SDL sizes the drawing buffer by the same ratio.
  var SOFTWARE_SHARE = 0.5;
  var LEGIBLE_ROWS = 480;
  var canvas = document.getElementById("canvas");
  Module["canvas"] = canvas;
  var lowered = false;
  var cssH = 0;
  function pixelRatio() {
    var dpr = window.devicePixelRatio || 1;
    if (!lowered || !cssH) return dpr;
    return dpr * Math.min(1, Math.max(SOFTWARE_SHARE, LEGIBLE_ROWS / (cssH * dpr)));
  }
  Module["ostrelPixelRatio"] = pixelRatio;
  function layout() {
    var w = window.innerWidth;
    var h = window.innerHeight;
    var cssW = Math.min(w, (h * 9) / 16);
    cssH = (cssW * 16) / 9;
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    var ratio = pixelRatio();
    canvas.width = Math.floor(cssW * ratio);
    canvas.height = Math.floor(cssH * ratio);
  }
  layout();
  window.addEventListener("resize", layout);
  // Called once the game's context exists; the resize has SDL take the new ratio at once.
  Module["ostrelLowerResolution"] = function () {
    lowered = true;
    window.dispatchEvent(new Event("resize"));
    return true;
  };
  // The size in pixels the game draws at, for the host.
  Module["ostrelCanvasSize"] = function () { return [canvas.width, canvas.height]; };

  // --- audio: browsers keep sound off until the first tap or key ---
  var audioContexts = [];
  var BaseContext = window.AudioContext || window.webkitAudioContext;
  if (BaseContext) {
    var Tracked = function (options) {
      var context = new BaseContext(options);
      audioContexts.push(context);
      return context;
    };
    Tracked.prototype = BaseContext.prototype;
    window.AudioContext = window.webkitAudioContext = Tracked;
  }
  function firstTap() {
    audioContexts.forEach(function (c) { if (c.state !== "running") c.resume(); });
    // Portrait where the browser lets a page choose (phones in full screen); a refusal is fine.
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function () {});
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, firstTap, {capture: true});
  });

  // --- status line until the game draws ---
  var status = document.getElementById("status");
  Module["setStatus"] = function (text) { if (status) status.textContent = text; };
  Module["monitorRunDependencies"] = function (left) {
    if (!left && status) status.textContent = "";
  };
  var state = {started: false, firstFrameAt: null, exited: false, exitCode: null};
  Module["onRuntimeInitialized"] = function () {
    state.started = true;
    if (status) status.remove();
    status = null;
  };
  Module["onExit"] = function (code) {
    state.exited = true;
    state.exitCode = code;
  };
  // The text as stored: a byte-order mark the game writes stays in it.
  var exactText = new TextDecoder("utf-8", {ignoreBOM: true});
  function readFile(path) {
    try {
      return exactText.decode(FS.readFile(path));
    } catch (e) {
      return null;
    }
  }

  // --- analytics to the console, and the log to download ---
  var analyticsTail = "";
  function watchAnalytics() {
    var write = FS.write;
    var decoder = new TextDecoder();
    FS.write = function (stream, buffer, offset, length) {
      var written = write.apply(FS, arguments);
      if (stream && typeof stream.path === "string" && /\/analytics\.jsonl$/.test(stream.path)) {
        analyticsTail += decoder.decode(buffer.subarray(offset, offset + written));
        var lines = analyticsTail.split("\n");
        analyticsTail = lines.pop();
        lines.forEach(function (line) { if (line) console.info("analytics " + line); });
      }
      return written;
    };
  }
  var link = document.getElementById("log");
  if (link) {
    link.addEventListener("click", function () {
      var dir = Module["ostrelDataFolder"] ? Module["ostrelDataFolder"].dir : "/data";
      var parts = ["ostrel.log", "analytics.jsonl", "promotion.jsonl"].map(function (name) {
        var text = readFile(dir + "/" + name);
        return text === null ? "" : "== " + name + "\n" + text + "\n";
      });
      if (link.href.indexOf("blob:") === 0) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob(parts, {type: "text/plain"}));
    });
  }

  // --- for tests: the dumps a script writes, the data folder, saving done ---
  window.ostrel = {
    state: state,
    readFile: readFile,
    // A dump written by the script ("dump /automation/NAME"), parsed; null until it exists.
    dump: function (name) {
      var text = readFile(AUTOMATION + "/" + name);
      return text === null ? null : JSON.parse(text);
    },
    data: function (name) {
      return readFile(Module["ostrelDataFolder"].dir + "/" + name);
    },
    dataFiles: function () {
      var dir = Module["ostrelDataFolder"].dir;
      return FS.readdir(dir).filter(function (n) { return FS.isFile(FS.stat(dir + "/" + n).mode); }).sort();
    },
    saved: function () { return Module["ostrelDataFolder"].whenSaved(); },
    // Runs up to COUNT frames of the held loop (or until UNTIL(), asked after each, is true), then
    // lets the page draw; resolves to the frames run.
    step: function (count, until) {
      return new Promise(function (done) {
        var ran = 0;
        (function batch() {
          for (var i = 0; i < 30 && ran < count && !state.exited; ++i) {
            if (!Browser.mainLoop.func) break;
            Browser.mainLoop.runIter(Browser.mainLoop.func);
            ++ran;
            if (until && until()) return done(ran);
          }
          if (ran >= count || state.exited || !Browser.mainLoop.func) return done(ran);
          setTimeout(batch, 0);
        })();
      });
    },
    // Where the game sees the UI element at PATH (its centre) or, with object true, the object at
    // PATH, as a point of the page in CSS pixels; null when it is not there.
    pointOf: function (path, object) {
      return pagePoint(ccall("ostrel_screen_point", "number", ["string", "number"], [path, object ? 0 : 1]));
    },
    // A point of the canvas that no interface element covers, for taps meant for the game world.
    freePoint: function () { return pagePoint(_ostrel_free_point()); },
    // What the script's `drop OFFSET` would do now: {tapIn, budget, framesToWait} (frames until
    // the one that must see the press, 0 to wait for a floor; how long that wait may take; frames
    // until the script goes on), or null when no floor can be dropped.
    dropPlan: function (offset) {
      var p = _ostrel_drop_plan(offset);
      return p ? {tapIn: HEAP32[p >> 2], budget: HEAP32[(p >> 2) + 1], framesToWait: HEAP32[(p >> 2) + 2]} : null;
    },
    // For a drop waiting for its floor with BUDGETLEFT frames to go: frames until the one that
    // must see the press, 0 while no floor hangs.
    framesUntilWaitedDrop: function (offset, budgetLeft) { return _ostrel_frames_until_waited_drop(offset, budgetLeft); },
    // Heap allocations so far, in a build that counts them (0 in others).
    allocations: function () {
      return typeof _ostrel_allocations === "function" ? _ostrel_allocations() >>> 0 : 0;
    },
  };
  // A game point (drawable pixels from the bottom left, two floats at P) on the page.
  function pagePoint(p) {
    if (!p) return null;
    var x = HEAPF32[p >> 2];
    var y = HEAPF32[(p >> 2) + 1];
    var r = canvas.getBoundingClientRect();
    return {x: r.left + (x * r.width) / canvas.width, y: r.top + ((canvas.height - y) * r.height) / canvas.height};
  }
  if (params.has("step")) {
    Module["postRun"] = [].concat(Module["postRun"] || []);
    Module["postRun"].push(function () { Browser.mainLoop.pause(); });
  }

  Module["preRun"] = [].concat(Module["preRun"] || []);
  Module["preRun"].push(function () {
    FS.mkdir(AUTOMATION);
    watchAnalytics();
    if (!scriptUrl) return;
    addRunDependency("ostrel-script");
    fetch(scriptUrl, {cache: "no-store"})
      .then(function (r) {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.text();
      })
      .then(function (text) { FS.writeFile(AUTOMATION + "/script.txt", text); })
      .catch(function (e) { console.error("script: cannot fetch " + scriptUrl + ": " + e); })
      .then(function () { removeRunDependency("ostrel-script"); });
  });
})();
