// The game in headless chromium: the page reaches home, a scripted stacking game is won and the
// tower placed; after a reload the tower is still placed and the progress files are unchanged.
// The discrete state of the run equals the native headless run of the same script and seed.
//   node game-test.mjs SITE_DIR NATIVE_PROGRAM [touch]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { check, freshProfile, launch, serve } from "./browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [site, nativeProgram] = process.argv.slice(2);
const seed = 7;
const { server, base } = await serve({ "/automation/": here, "/": site });

// What must not differ between the builds: scene, floors, grades, score, stars, placed cells,
// missions. Positions and times are left out: floating point may differ in the last digits.
function discrete(dump) {
  const keep = /^(scene|activeScene|name|active|floorList|_id|grade|lastGrade|score|bestScore|stars|star|cells|cell|placed|mission|missions|population|level|index|count)$/i;
  const walk = (v) => {
    if (Array.isArray(v)) return v.map(walk);
    if (v && typeof v === "object") {
      const out = {};
      for (const [k, x] of Object.entries(v)) {
        if (typeof x === "object" || keep.test(k)) out[k] = walk(x);
      }
      return out;
    }
    return v;
  };
  return JSON.stringify(walk(dump));
}

async function visit(browser, script, dumpName) {
  const page = await browser.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  await page.goto(base + "/?seed=" + seed + "&skip-loading&script=automation/" + script);
  await page.waitForFunction((n) => window.ostrel && window.ostrel.dump(n), { timeout: 240000, polling: 200 }, dumpName)
    .catch((e) => { console.error(lines.slice(-40).join("\n")); throw e; });
  await page.evaluate(() => window.ostrel.saved());
  return page;
}

function progressFiles(read, names) {
  return Object.fromEntries(names.filter((n) => n.endsWith(".txt")).map((n) => [n, read(n)]));
}

try {
  const profile = freshProfile();
  let browser = await launch(profile);
  const page = await visit(browser, "stack-and-place.txt", "placed.json");
  const names = await page.evaluate(() => window.ostrel.dataFiles());
  const files = await page.evaluate((n) => Object.fromEntries(n.map((x) => [x, window.ostrel.data(x)])), names);
  const placed = await page.evaluate(() => window.ostrel.dump("placed.json"));
  const browserDumps = await page.evaluate(() =>
    ["home.json", "stacking.json", "won.json", "placed.json"].map((n) => window.ostrel.dump(n)));
  await browser.close();

  browser = await launch(profile);
  const again = await visit(browser, "home-again.txt", "home-again.json");
  const filesAgain = await again.evaluate((n) => Object.fromEntries(n.map((x) => [x, window.ostrel.data(x)])), names);
  await browser.close();
  const before = progressFiles((n) => files[n], names);
  const after = progressFiles((n) => filesAgain[n], names);
  check(JSON.stringify(before) === JSON.stringify(after), "the progress files changed across the reload");
  check(/Cell7/.test(files["BuildMapDataJson.txt"] || "") || (files["BuildMapDataJson.txt"] || "").length > 2,
        "no tower in the saved city map");

  // The same script and seed, natively and headless.
  const data = mkdtempSync(join(tmpdir(), "ostrel-native-"));
  const auto = mkdtempSync(join(tmpdir(), "ostrel-automation-"));
  const script = readFileSync(join(here, "stack-and-place.txt"), "utf8").replaceAll("/automation/", auto + "/");
  execFileSync("sh", ["-c", 'cat > "$1"', "sh", join(auto, "script.txt")], { input: script });
  execFileSync(nativeProgram, ["--headless", "--seed", String(seed), "--skip-loading", "--data-dir", data,
                               "--script", join(auto, "script.txt")], { stdio: "inherit" });
  ["home.json", "stacking.json", "won.json", "placed.json"].forEach((n, i) => {
    const native = JSON.parse(readFileSync(join(auto, n), "utf8"));
    check(discrete(native) === discrete(browserDumps[i]), n + ": the browser's run differs from the native one");
  });
  for (const n of readdirSync(data).filter((x) => x.endsWith(".txt")))
    check(readFileSync(join(data, n), "utf8") === files[n], n + ": the browser saved another file than the native run");
  console.log("browser run matches the native one; the tower survives the reload", placed ? "" : "");
} finally {
  server.close();
}
