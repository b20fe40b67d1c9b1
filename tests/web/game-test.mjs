// The game in headless chromium: the page reaches home, a scripted stacking game is won and the
// tower placed; after a reload the tower is still placed and the progress files are unchanged.
// The dumps of the run equal the native headless run's of the same script and seed, but for the
// last digits of fractional numbers, whose largest difference is printed.
//   node game-test.mjs SITE_DIR NATIVE_PROGRAM
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { check, freshProfile, launch, serve } from "./browser.mjs";
import { checkMatchesNative, nativeRun, progressFiles, seed } from "./game-run.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [site, nativeProgram] = process.argv.slice(2);

// Plays SCRIPT in the page until it has written DUMP, then waits for the data folder's save.
async function play(page, script, dump) {
  await page.goto(`${base}/?seed=${seed}&skip-loading&script=automation/${script}`);
  await page.waitForFunction((n) => window.ostrel && window.ostrel.dump(n), { timeout: 240000, polling: 250 }, dump);
  await page.evaluate(() => window.ostrel.saved());
}

const native = nativeRun(nativeProgram, readFileSync(join(here, "stack-and-place.txt"), "utf8"));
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
  const { largest, files } = await checkMatchesNative(page, native, "browser's run");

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
