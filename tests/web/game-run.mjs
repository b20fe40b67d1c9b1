// What the browser game tests share: the native headless run of a script, the page's progress
// files, and the comparison of a browser run with the native one.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { check } from "./browser.mjs";
import { compareDumps } from "./compare.mjs";

export const seed = 7;
export const dumps = ["home.json", "stacking.json", "won.json", "placed.json"];
// Fractional numbers may drift by rounding (the libraries' float functions), never by a step.
const fractionTolerance = 1e-3;
// The game's progress: its text files, less where the window stood (the desktop host's; a page
// records its canvas there).
export const isProgress = (n) => n.endsWith(".txt") && n !== "window-placement.txt";

// SCRIPT (its dumps written to /automation/) played natively and headless with the same seed:
// its dumps (and those named in ALSO, by name) and its data folder.
export function nativeRun(program, script, also = []) {
  const data = mkdtempSync(join(tmpdir(), "ostrel-native-"));
  const out = mkdtempSync(join(tmpdir(), "ostrel-automation-"));
  try {
    writeFileSync(join(out, "script.txt"), script.replaceAll("/automation/", out + "/"));
    execFileSync(program, ["--headless", "--seed", String(seed), "--skip-loading", "--data-dir", data,
                           "--script", join(out, "script.txt")], { stdio: "inherit" });
    return {
      dumps: dumps.map((n) => JSON.parse(readFileSync(join(out, n), "utf8"))),
      also: Object.fromEntries(also.map((n) => [n, JSON.parse(readFileSync(join(out, n), "utf8"))])),
      files: Object.fromEntries(readdirSync(data).filter(isProgress)
        .map((n) => [n, readFileSync(join(data, n), "utf8")])),
    };
  } finally {
    rmSync(data, { recursive: true, force: true });
    rmSync(out, { recursive: true, force: true });
  }
}

export async function progressFiles(page) {
  const names = (await page.evaluate(() => window.ostrel.dataFiles())).filter(isProgress);
  return page.evaluate((n) => Object.fromEntries(n.map((x) => [x, window.ostrel.data(x)])), names);
}

// The page's dumps and progress files against the native run's; a tower must stand on cell 7 of
// the first district. Differences at paths that IGNORED matches do not count. Returns the largest
// difference of a fractional number, and where.
export async function checkMatchesNative(page, native, run, ignored = null) {
  const browserDumps = await page.evaluate((names) => names.map((n) => window.ostrel.dump(n)), dumps);
  const files = await progressFiles(page);
  let largest = { by: 0, at: "" };
  const differences = [];
  dumps.forEach((name, i) => {
    const c = compareDumps(native.dumps[i], browserDumps[i], name);
    differences.push(...c.differences.filter((d) => !(ignored && ignored.test(d))));
    if (c.largest.by > largest.by) largest = c.largest;
  });
  for (const n of new Set([...Object.keys(files), ...Object.keys(native.files)]))
    if (files[n] !== native.files[n])
      differences.push(`${n}: saved ${JSON.stringify(files[n])}, natively ${JSON.stringify(native.files[n])}`);
  check(differences.length === 0,
        `the ${run} differs from the native one:\n  ` + differences.slice(0, 30).join("\n  "));
  check(largest.by <= fractionTolerance, "fractional numbers differ by " + largest.by + " at " + largest.at);
  const map = JSON.parse(files["BuildMapDataJson.txt"].replace(/^\uFEFF/, ""));
  check(map.buildFloorDatas.some((t) => t.streetId === 1 && t.areaId === 7), "no tower on cell 7 of the saved city");
  return { largest, files };
}
