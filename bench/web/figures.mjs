// The browser build's figures, in one run of headless chromium on its software rasterizer at
// 540 x 960: what a first visit transfers (as a compressing host sends it), the time from
// navigation to the first home frame, and the time per frame of the stacking view and the city.
// With --screenshots DIR it also keeps a picture of each view there.
//   node figures.mjs SITE_DIR DRIVER_DIR [--screenshots DIR]   (bench/web-figures runs it)
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const [site, driver, ...rest] = process.argv.slice(2);
const shots = rest[0] === "--screenshots" ? rest[1] : null;
const { freshProfile, launch, serve } = await import(join(driver, "browser.mjs"));
const scripts = {
  "home.txt": "frame-time 0.016666667\nwait-until Canvas/StartPanel active true 30\ndump /automation/home.json\n" +
    "wait 1\nclick HomeDialogs/HomeDialogTip/bg02/OK\nwait 1.5\ndump /automation/city.json\nwait 600\n",
  "stacking.txt": "frame-time 0.016666667\nwait-until Canvas/PlayingPanel active true 30\nwait 1\n" +
    "dump /automation/stacking.json\nwait 600\n",
};
const automation = mkdtempSync(join(tmpdir(), "ostrel-figures-"));
for (const [name, text] of Object.entries(scripts)) writeFileSync(join(automation, name), text);
const { server, base } = await serve({ "/automation/": automation, "/": site });

const browser = await launch(freshProfile(), { width: 540, height: 960 });
const median = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };
// Frame figures over SECONDS: the program's own time per frame (the frame function's run) and the
// time between frames the page shows (the rasterizer's work included).
async function frames(page, seconds) {
  return page.evaluate((ms) => new Promise((done) => {
    const run = [], between = [];
    const iter = Browser.mainLoop.runIter;
    Browser.mainLoop.runIter = function (f) {
      const t = performance.now();
      iter.call(this, f);
      run.push(performance.now() - t);
    };
    let last = null;
    const start = performance.now();
    const tick = (now) => {
      if (last !== null) between.push(now - last);
      last = now;
      if (now - start < ms) requestAnimationFrame(tick);
      else { Browser.mainLoop.runIter = iter; done({ run, between }); }
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
}
const line = (what, xs) => console.log(`${what.padEnd(44)} median ${median(xs, 0.5).toFixed(1)} ms, 95th ${median(xs, 0.95).toFixed(1)} ms (goal < 16.7 ms)`);

try {
  // First visit: every response, compressed as a host would send it.
  const page = await browser.newPage();
  const sent = [];
  page.on("response", async (r) => {
    try { const body = await r.buffer(); sent.push({ url: r.url(), raw: body.length, gzip: gzipSync(body, { level: 9 }).length }); } catch {}
  });
  const t0 = Date.now();
  await page.goto(base + "/?seed=7&skip-loading&script=automation/home.txt");
  await page.waitForFunction(() => window.ostrel && window.ostrel.dump("home.json"), { polling: 10, timeout: 60000 });
  const firstHome = Date.now() - t0;
  const raw = sent.reduce((a, s) => a + s.raw, 0), gzip = sent.reduce((a, s) => a + s.gzip, 0);
  console.log(`first visit transfer: ${(gzip / 1e6).toFixed(2)} MB compressed (${(raw / 1e6).toFixed(2)} MB as stored) in ${sent.length} files (goal < 8 MB)`);
  for (const s of sent.sort((a, b) => b.gzip - a.gzip).slice(0, 4)) console.log(`  ${s.url.replace(base, "")}: ${(s.gzip / 1e6).toFixed(2)} MB compressed`);
  console.log(`navigation to the first home frame (skip-loading, loopback): ${firstHome} ms (goal < 2000 ms)`);
  if (shots) { mkdirSync(shots, { recursive: true }); await page.screenshot({ path: join(shots, "web-home.png") }); }
  await page.waitForFunction(() => window.ostrel.dump("city.json"), { polling: 50, timeout: 120000 });
  const city = await frames(page, 5);
  if (shots) await page.screenshot({ path: join(shots, "web-city.png") });

  await page.goto(base + "/?seed=7&skip-loading&play-tower=1&script=automation/stacking.txt");
  await page.waitForFunction(() => window.ostrel && window.ostrel.dump("stacking.json"), { polling: 50, timeout: 120000 });
  const stacking = await frames(page, 5);
  if (shots) await page.screenshot({ path: join(shots, "web-stacking.png") });
  line("stacking view, the program's time per frame", stacking.run);
  line("stacking view, time between frames", stacking.between);
  line("city view, the program's time per frame", city.run);
  line("city view, time between frames", city.between);
} finally {
  await browser.close();
  server.close();
}
