// The browser build's figures, in one run of headless chromium on its software rasterizer at
// 540 x 960: what a first visit transfers (as a compressing host sends it), the time from
// navigation to the first home frame, the time per frame of the stacking view and of the full
// city (a tower on every cell), and, with the game's allocation-counting copy, the heap
// allocations per steady frame of both views. With --screenshots DIR it also keeps a picture of
// the home view, the stacking game and the full city there; with --trace-allocations it prints
// the call stacks of the counted views' allocations, most frequent first; --count-seconds N counts
// each view for N seconds (5).
//   node figures.mjs SITE_DIR DRIVER_DIR [--screenshots DIR] [--counted COUNTED_SITE_DIR]
//                    [--trace-allocations] [--count-seconds N]
//   (bench/web-figures runs it)
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { fullCity, seedDataFolder } from "./full-city.mjs";

const [site, driver, ...rest] = process.argv.slice(2);
const option = (name) => (rest.indexOf(name) >= 0 ? rest[rest.indexOf(name) + 1] : null);
const shots = option("--screenshots");
const counted = option("--counted");
const trace = rest.includes("--trace-allocations");
const countSeconds = Number(option("--count-seconds") || 5);
const { freshProfile, launch, serve } = await import(join(driver, "browser.mjs"));
const scripts = {
  "home.txt": "frame-time 0.016666667\nwait-until Canvas/StartPanel active true 30\ndump /automation/home.json\nwait 600\n",
  // A later visit of the city's player: no first-launch hint; the full city completes a mission,
  // whose panel closes; the arrival tweens settle first.
  "city.txt": "frame-time 0.016666667\nwait-until Canvas/StartPanel active true 30\n" +
    "wait-until HomeDialogs/MissionPanel active true 10\nwait 1\nclick HomeDialogs/MissionPanel/Body/Great\nwait 5\n" +
    "dump /automation/city.json\nwait 600\n",
  // Once more: the mission was done and stored the first time.
  "city-again.txt": "frame-time 0.016666667\nwait-until Canvas/StartPanel active true 30\nwait 5\n" +
    "dump /automation/city.json\nwait 600\n",
  "stacking.txt": "frame-time 0.016666667\nwait-until Canvas/PlayingPanel active true 30\nwait 1\n" +
    "dump /automation/stacking.json\nwait 600\n",
};
const automation = mkdtempSync(join(tmpdir(), "ostrel-figures-"));
for (const [name, text] of Object.entries(scripts)) writeFileSync(join(automation, name), text);
const roots = { "/automation/": automation };
if (counted) roots["/counted/"] = counted;
roots["/"] = site;
const { server, base } = await serve(roots);

const browser = await launch(freshProfile(), { width: 540, height: 960 });
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };
// Frame figures over SECONDS: the program's own time per frame (the frame function's run), the
// time between frames the page shows (the rasterizer's work included), and the heap allocations
// of each frame (0 unless the page runs the counting copy), and those made between frames (event
// handlers, timers, the browser's callbacks); with TRACE, the call stacks of all of them.
async function frames(page, seconds, trace = false) {
  return page.evaluate((ms, trace) => new Promise((done) => {
    const run = [], between = [], allocations = [];
    const first = window.ostrel.allocations();
    if (trace) {
      Module.ostrelAllocationStacks = [];
      _ostrel_trace_allocations(1);
    }
    const iter = Browser.mainLoop.runIter;
    Browser.mainLoop.runIter = function (f) {
      const t = performance.now();
      const before = window.ostrel.allocations();
      iter.call(this, f);
      allocations.push(window.ostrel.allocations() - before);
      run.push(performance.now() - t);
    };
    let last = null;
    const start = performance.now();
    const tick = (now) => {
      if (last !== null) between.push(now - last);
      last = now;
      if (now - start < ms) requestAnimationFrame(tick);
      else {
        Browser.mainLoop.runIter = iter;
        const all = window.ostrel.allocations() - first;
        if (trace) _ostrel_trace_allocations(0);
        const stacks = trace ? Module.ostrelAllocationStacks : [];
        done({ run, between, allocations, outside: all - allocations.reduce((a, n) => a + n, 0), stacks });
      }
    };
    requestAnimationFrame(tick);
  }), seconds * 1000, trace);
}
const line = (what, xs) => console.log(`${what.padEnd(44)} median ${quantile(xs, 0.5).toFixed(1)} ms, 95th ${quantile(xs, 0.95).toFixed(1)} ms (goal < 16.7 ms)`);
const allocationLine = (what, { allocations: xs, outside }) => console.log(`${what.padEnd(44)} ${xs.filter((n) => n > 0).length} of ${xs.length} frames allocate; ` +
  `median ${quantile(xs, 0.5)}, most ${Math.max(...xs)}, ${xs.reduce((a, n) => a + n, 0)} in all, ${outside} between frames (goal 0, as native)`);
// The traced allocations grouped by call stack (the program's functions only, from the caller of
// the allocator up), most frequent first.
function printStacks(what, stacks) {
  const groups = new Map();
  for (const { size, stack } of stacks) {
    const calls = stack.split("\n").slice(1).map((l) => l.trim().replace(/^at /, "").replace(/ \(.*\)$/, ""))
      .filter((f) => !/ostrel_note_allocation|^Count|^malloc|^calloc|^realloc|^memalign|^Error/.test(f));
    const key = calls.slice(0, 14).join("\n    ");
    const g = groups.get(key) || { count: 0, bytes: 0 };
    g.count += 1;
    g.bytes += size;
    groups.set(key, g);
  }
  console.log(`${what}: ${stacks.length} allocations traced`);
  for (const [key, g] of [...groups].sort((a, b) => b[1].count - a[1].count))
    console.log(`  ${g.count} x (${g.bytes} bytes)\n    ${key}`);
}
// Opens a view of the game (QUERY, SCRIPT of the automation folder) under PREFIX and waits for the
// script's DUMP.
async function view(page, prefix, query, script, dump) {
  await page.goto(`${base}${prefix}?seed=7&skip-loading${query}&script=/automation/${script}`);
  await page.waitForFunction((n) => window.ostrel && window.ostrel.dump(n), { polling: 50, timeout: 120000 }, dump);
}
const shot = async (page, name) => {
  if (shots) await page.screenshot({ path: join(shots, name) });
};

try {
  if (shots) mkdirSync(shots, { recursive: true });
  // First visit: every response, compressed as a host would send it.
  const page = await browser.newPage();
  const sent = [];
  const record = async (r) => {
    try { const body = await r.buffer(); sent.push({ url: r.url(), raw: body.length, gzip: gzipSync(body, { level: 9 }).length }); } catch {}
  };
  page.on("response", record);
  const t0 = Date.now();
  await page.goto(base + "/?seed=7&skip-loading&script=automation/home.txt");
  await page.waitForFunction(() => window.ostrel && window.ostrel.dump("home.json"), { polling: 10, timeout: 60000 });
  const firstHome = Date.now() - t0;
  page.off("response", record);
  const raw = sent.reduce((a, s) => a + s.raw, 0), gzip = sent.reduce((a, s) => a + s.gzip, 0);
  console.log(`first visit transfer: ${(gzip / 1e6).toFixed(2)} MB compressed (${(raw / 1e6).toFixed(2)} MB as stored) in ${sent.length} files (goal < 8 MB)`);
  for (const s of sent.sort((a, b) => b.gzip - a.gzip).slice(0, 4)) console.log(`  ${s.url.replace(base, "")}: ${(s.gzip / 1e6).toFixed(2)} MB compressed`);
  console.log(`navigation to the first home frame (skip-loading, loopback): ${firstHome} ms (goal < 2000 ms)`);
  await shot(page, "web-home.png");

  // The full city: stored over the first visit's data folder, seen on the next visit.
  await page.evaluate(seedDataFolder, fullCity());
  await view(page, "/", "", "city.txt", "city.json");
  const city = await frames(page, 5);
  await shot(page, "web-city.png");

  await view(page, "/", "&play-tower=1", "stacking.txt", "stacking.json");
  const stacking = await frames(page, 5);
  await shot(page, "web-stacking.png");
  line("stacking view, the program's time per frame", stacking.run);
  line("stacking view, time between frames", stacking.between);
  line("full city view, the program's time per frame", city.run);
  line("full city view, time between frames", city.between);

  if (counted) {
    // The counting copy of the game on the same site: the same stored city.
    await view(page, "/counted/", "", "city-again.txt", "city.json");
    check(await page.evaluate(() => window.ostrel.allocations() > 0), "the page under /counted/ does not count allocations");
    const countedCity = await frames(page, countSeconds, trace);
    allocationLine("full city view, heap allocations per frame", countedCity);
    await view(page, "/counted/", "&play-tower=1", "stacking.txt", "stacking.json");
    const countedStacking = await frames(page, countSeconds, trace);
    allocationLine("stacking view, heap allocations per frame", countedStacking);
    if (trace) {
      printStacks("full city view", countedCity.stacks);
      printStacks("stacking view", countedStacking.stacks);
    }
  }
} finally {
  await browser.close();
  server.close();
  rmSync(automation, { recursive: true, force: true });
}

function check(ok, what) {
  if (!ok) throw new Error(what);
}
