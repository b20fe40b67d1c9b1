// The game in headless chromium: the page reaches home, a scripted stacking game is won and the
// tower placed; after a reload the tower is still placed and the progress files are unchanged.
// The dumps of the run equal the native headless run's of the same script and seed, but for the
// last digits of fractional numbers, whose largest difference is printed.
//   node game-test.mjs SITE_DIR NATIVE_PROGRAM
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { check, freshProfile, launch, serve } from "./browser.mjs";
import { compareDumps } from "./compare.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [site, nativeProgram] = process.argv.slice(2);
const seed = 7;
const dumps = ["home.json", "stacking.json", "won.json", "placed.json"];
// Fractional numbers may drift by rounding (the libraries' float functions), never by a step.
const fractionTolerance = 1e-3;
// The game's progress: its text files, less where the window stood (the desktop host's; a page
// records its canvas there).
const isProgress = (n) => n.endsWith(".txt") && n !== "window-placement.txt";

// The same script and seed, natively and headless: its dumps and its data folder.
function nativeRun() {
  const data = mkdtempSync(join(tmpdir(), "ostrel-native-"));
  const out = mkdtempSync(join(tmpdir(), "ostrel-automation-"));
  const script = readFileSync(join(here, "stack-and-place.txt"), "utf8").replaceAll("/automation/", out + "/");
  writeFileSync(join(out, "script.txt"), script);
  execFileSync(nativeProgram, ["--headless", "--seed", String(seed), "--skip-loading", "--data-dir", data,
                               "--script", join(out, "script.txt")], { stdio: "inherit" });
  return {
    dumps: dumps.map((n) => JSON.parse(readFileSync(join(out, n), "utf8"))),
    files: Object.fromEntries(readdirSync(data).filter(isProgress)
      .map((n) => [n, readFileSync(join(data, n), "utf8")])),
  };
}

// Plays SCRIPT in the page until it has written DUMP, then waits for the data folder's save.
async function play(page, script, dump) {
  await page.goto(`${base}/?seed=${seed}&skip-loading&script=automation/${script}`);
  await page.waitForFunction((n) => window.ostrel && window.ostrel.dump(n), { timeout: 240000, polling: 250 }, dump);
  await page.evaluate(() => window.ostrel.saved());
}
async function progressFiles(page) {
  const names = (await page.evaluate(() => window.ostrel.dataFiles())).filter(isProgress);
  return page.evaluate((n) => Object.fromEntries(n.map((x) => [x, window.ostrel.data(x)])), names);
}

const native = nativeRun();
const { server, base } = await serve({ "/automation/": here, "/": site });
// Small: the software rasterizer's time per frame follows the pixels, and the game's state does not.
const browser = await launch(freshProfile(), { width: 180, height: 320 });
try {
  const page = await browser.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("page error: " + e.message));
  try {
    await play(page, "stack-and-place.txt", "placed.json");
  } catch (e) {
    console.error(lines.slice(-40).join("\n"));
    throw e;
  }
  const browserDumps = await page.evaluate((names) => names.map((n) => window.ostrel.dump(n)), dumps);
  const files = await progressFiles(page);

  let largest = { by: 0, at: "" };
  dumps.forEach((name, i) => {
    const c = compareDumps(native.dumps[i], browserDumps[i], name);
    check(c.differences.length === 0,
          name + ": the browser's run differs from the native one:\n  " + c.differences.slice(0, 20).join("\n  "));
    if (c.largest.by > largest.by) largest = c.largest;
  });
  check(largest.by <= fractionTolerance, "fractional numbers differ by " + largest.by + " at " + largest.at);
  for (const n of new Set([...Object.keys(files), ...Object.keys(native.files)]))
    check(files[n] === native.files[n], n + ": the browser saved " + JSON.stringify(files[n]) +
          ", the native run " + JSON.stringify(native.files[n]));
  const map = JSON.parse(files["BuildMapDataJson.txt"].replace(/^\uFEFF/, ""));
  check(map.buildFloorDatas.some((t) => t.streetId === 1 && t.areaId === 7), "no tower on cell 7 of the saved city");

  // A reload: the same page over what the first visit stored.
  await play(page, "home-again.txt", "home-again.json");
  check(JSON.stringify(await progressFiles(page)) === JSON.stringify(files), "the progress files changed across the reload");
  const again = JSON.stringify(await page.evaluate(() => window.ostrel.dump("home-again.json")));
  check(/"streetId":1,"areaId":7/.test(again), "the placed tower is gone from the city after the reload");
  console.log("browser run matches the native one (fractional numbers within " + largest.by + ", at " +
              largest.at + "); the tower survives the reload");
} finally {
  await browser.close();
  server.close();
}
