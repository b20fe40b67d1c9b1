// The canvas in headless chromium, whose WebGL draws on the CPU: its drawing buffer has half the
// screen's pixels each way, never under 480 rows, while its place on the page stays the 9:16 box
// of the window. The game draws and hit-tests in the buffer's pixels, so an element of the
// interface stays at the same place of the page whatever the ratio.
//   node canvas-test.mjs SITE_DIR
import { check, freshProfile, launch, serve } from "./browser.mjs";

const [site] = process.argv.slice(2);
const BUTTON = "Canvas/StartPanel/TopUI/SettingButton";

// Resolves once the button has stayed at one point of the page for 10 frames (the arrival's
// tweens and the layout at a new size done), or after 600 frames.
const settled = (page) => page.evaluate((path) => new Promise((done) => {
  let last = null, same = 0, left = 600;
  (function next() {
    const at = window.ostrel.pointOf(path);
    same = at && last && at.x === last.x && at.y === last.y ? same + 1 : 0;
    last = at;
    if (same >= 10 || !--left) done();
    else requestAnimationFrame(next);
  })();
}), BUTTON);

// Window (CSS pixels and pixel ratio) -> the drawing buffer.
const cases = [
  { width: 540, height: 960, scale: 1, buffer: [270, 480] },
  { width: 360, height: 640, scale: 3, buffer: [540, 960] },
  { width: 405, height: 720, scale: 1, buffer: [270, 480] }, // half would be under 480 rows
  { width: 180, height: 320, scale: 1, buffer: [180, 320] }, // under 480 rows already: every pixel
  { width: 700, height: 960, scale: 1, buffer: [270, 480] }, // wider than 9:16: letterboxed
];

const { server, base } = await serve({ "/": site });
const browser = await launch(freshProfile());
try {
  const page = await browser.newPage();
  await page.goto(`${base}/?skip-loading`);
  await page.waitForFunction((p) => window.ostrel && window.ostrel.state.started && window.ostrel.pointOf(p),
                             { timeout: 240000, polling: 250 }, BUTTON);
  let first = null;
  for (const c of cases) {
    const name = `${c.width}x${c.height}@${c.scale}`;
    await page.setViewport({ width: c.width, height: c.height, deviceScaleFactor: c.scale });
    await settled(page);
    const seen = await page.evaluate((p) => {
      const r = canvas.getBoundingClientRect();
      const at = window.ostrel.pointOf(p);
      return { buffer: [canvas.width, canvas.height], css: [r.width, r.height],
               at: at && [(at.x - r.left) / r.width, (at.y - r.top) / r.height] };
    }, BUTTON);
    check(JSON.stringify(seen.buffer) === JSON.stringify(c.buffer),
          `${name}: drawing buffer ${seen.buffer}, not ${c.buffer}`);
    const cssHeight = Math.min(c.height, (c.width * 16) / 9);
    check(Math.abs(seen.css[1] - cssHeight) < 1 && Math.abs(seen.css[0] - (cssHeight * 9) / 16) < 1,
          `${name}: the canvas covers ${seen.css} CSS pixels of the page`);
    check(seen.at, `${name}: the settings button is not on the screen`);
    first = first || seen.at;
    check(Math.abs(seen.at[0] - first[0]) < 0.01 && Math.abs(seen.at[1] - first[1]) < 0.01,
          `${name}: the settings button moved on the page, from ${first} to ${seen.at}`);
  }
  console.log("the canvas draws at the expected pixels for " + cases.length + " windows; the interface stays in place");
} finally {
  await browser.close();
  server.close();
}
