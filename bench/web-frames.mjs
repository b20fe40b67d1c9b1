// The browser build's speed in headless chromium's software renderer at 540 x 960 (or --size): time from
// navigation to the first home frame (skip-loading, served from loopback, fresh profile), and
// the frame time of the stacking view and of the full city view (every cell of every district
// built). A frame's time is the interval between two turns of the game's loop at the display's
// rate: the GPU process's drawing (and headless chromium's copy of each frame back to memory)
// holds the next turn back when it is the slower, so a view that keeps up shows 16.7 ms. The main
// thread's share of it (one turn of the loop) is printed beside it.
//
//   node bench/web-frames.mjs [BUILD_DIR] [--frames N] [--runs N] [--size WxH]
//
// BUILD_DIR defaults to build/web (the web preset, built with its browser test driver).
import { createRequire } from "node:module";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { fullCity, seedDataFolder } from "./web/full-city.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const [, value] = args.splice(i, 2);
  return Number(value);
};
const frameCount = option("--frames", 300);
const runs = option("--runs", 3);
const sizeAt = args.indexOf("--size");
const [width, height] = (sizeAt < 0 ? "540x960" : args.splice(sizeAt, 2)[1]).split("x").map(Number);
const build = resolve(args[0] || join(here, "..", "build", "web"));
const driver = join(build, "tests", "web", "node");
const puppeteer = createRequire(join(driver, "package.json"))("puppeteer-core");
const { serve } = await import(pathToFileURL(join(driver, "browser.mjs")).href);

// Scripts the page fetches from this site; each ends in a long wait, so the game stays in the
// view while it is measured.
const scripts = mkdtempSync(join(tmpdir(), "ostrel-web-bench-"));
const homeReady = "wait-until Canvas/StartPanel active true 60\ndump /automation/ready.json\nwait 100000\n";
writeFileSync(join(scripts, "home.txt"), homeReady);
writeFileSync(join(scripts, "stacking.txt"),
  "wait-until Canvas/PlayingPanel active true 60\nwait 1\ndump /automation/ready.json\nwait 100000\n");
// The second visit of the city's player: no first-launch hint; the arrival tweens settle first.
writeFileSync(join(scripts, "city.txt"),
  "wait-until Canvas/StartPanel active true 60\nwait 5\ndump /automation/ready.json\nwait 100000\n");
const { server, base } = await serve({ "/bench/": scripts, "/": join(build, "site") });

function launch(profile) {
  const flags = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
    "--user-data-dir=" + profile, `--window-size=${width},${height}`,
  ];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.OSTREL_CHROMIUM || "/usr/bin/chromium",
    headless: false, // the flags choose the new headless mode
    args: flags,
    defaultViewport: { width, height },
    userDataDir: profile,
  });
}

// Opens the page with a bench script and waits for its ready dump; resolves to the page and the
// milliseconds from navigation to the first frame that saw the dump written.
async function open(browser, query, script) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const look = () => {
      if (window.ostrel && typeof FS !== "undefined" && window.ostrel.readFile("/automation/ready.json") !== null) {
        window.readyAt = performance.now();
        return;
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(base + "/?" + query + "&script=bench/" + script);
  await page.waitForFunction(() => window.readyAt, { timeout: 240000, polling: 100 });
  return { page, readyAt: await page.evaluate(() => window.readyAt) };
}

// The next `count` frames of the game's loop: intervals between frames and the loop's own time.
function frames(page, count) {
  return page.evaluate((count) => new Promise((done) => {
    const starts = [];
    const work = [];
    let start = 0;
    Module.preMainLoop = () => {
      start = performance.now();
      starts.push(start);
    };
    Module.postMainLoop = () => {
      work.push(performance.now() - start);
      if (starts.length <= count) return;
      delete Module.preMainLoop;
      delete Module.postMainLoop;
      done({ intervals: starts.slice(1).map((t, i) => t - starts[i]), work: work.slice(0, count) });
    };
  }), count);
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const ms = (v) => v.toFixed(1).padStart(6) + " ms";

async function measureView(name, query, script, prepare) {
  const profile = mkdtempSync(join(tmpdir(), "ostrel-chromium-"));
  try {
    if (prepare) {
      const browser = await launch(profile);
      const { page } = await open(browser, "skip-loading", "home.txt");
      await page.evaluate(prepare, fullCity());
      await browser.close();
    }
    const browser = await launch(profile);
    const { page } = await open(browser, query, script);
    const result = await frames(page, frameCount);
    await browser.close();
    console.log(`${name.padEnd(22)} frame median ${ms(quantile(result.intervals, 0.5))}  p95 ${ms(quantile(result.intervals, 0.95))}` +
                `   main thread median ${ms(quantile(result.work, 0.5))}  p95 ${ms(quantile(result.work, 0.95))}`);
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}

try {
  console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(" ")}, ${frameCount} frames per view at ${width} x ${height}`);
  const firstHome = [];
  for (let i = 0; i < runs; ++i) {
    const profile = mkdtempSync(join(tmpdir(), "ostrel-chromium-"));
    const browser = await launch(profile);
    firstHome.push((await open(browser, "skip-loading", "home.txt")).readyAt);
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
  console.log(`first home frame       median ${ms(quantile(firstHome, 0.5))}  of ${firstHome.map((t) => t.toFixed(0)).join(", ")}`);
  await measureView("stacking view", "skip-loading&play-tower=1", "stacking.txt");
  await measureView("full city view", "skip-loading", "city.txt", seedDataFolder);
  console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(" ")} at the end`);
} finally {
  server.close();
  rmSync(scripts, { recursive: true, force: true });
}
