// The scripted game of game-test.mjs played by touch: every tap and drop of the script becomes a
// real touch event that chromium dispatches on the page, at the point where the game shows the
// element, in the frame the script would have tapped. The page holds the game's loop and the test
// runs the frames, so the touch run must equal the native run of the script frame for frame:
// the same dumps (won game, tower placed) and the same progress files.
//   node touch-test.mjs SITE_DIR NATIVE_PROGRAM
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { check, freshProfile, launch, serve } from "./browser.mjs";
import { checkMatchesNative, dumps, nativeRun, seed } from "./game-run.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [site, nativeProgram] = process.argv.slice(2);
const script = readFileSync(join(here, "stack-and-place.txt"), "utf8");

// The script with its taps left to the test. A tap in the script is fed in before the frame that
// sees it; a touch reaches the page between frames, so the script asks for it one frame earlier:
// the wait before a tap ends a frame sooner, a marker dump names the touch, and the script goes
// on two frames after the frame that sees it, as after its own tap. Lines that take no time
// between the wait and the tap (dumps) stay in the frame that sees it. The drops follow one
// marker; the script goes on DROPFRAMES frames later, where the native run went on after them.
function touchScript(text, frameTime, dropFrames) {
  const lines = text.split("\n");
  const out = [];
  const touches = [];
  let instant = [];
  let dropping = false;
  const ask = (touch) => {
    let w = out.length - 1;
    while (w >= 0 && /^dump /.test(out[w])) --w;
    const wait = out[w] && /^wait ([0-9.]+)$/.exec(out[w]);
    check(wait, "a tap of the script must follow a wait: " + (touch.path || "drop"));
    instant = out.splice(w + 1);
    out[w] = "wait " + (Number(wait[1]) - frameTime).toFixed(9);
    touches.push(touch);
    out.push(`dump /automation/touch-${touches.length}.json`, "frames 1", ...instant);
  };
  for (const line of lines) {
    const tap = /^(click|tap-object) (\S+)$/.exec(line);
    const drop = /^drop (\S+)$/.exec(line);
    if (tap) {
      ask({ kind: tap[1], path: tap[2] });
      out.push("frames 2");
    } else if (drop) {
      if (!dropping) ask({ kind: "drops", offsets: [] });
      touches[touches.length - 1].offsets.push(Number(drop[1]));
      dropping = true;
    } else {
      if (dropping && !/^(#|$)/.test(line)) {
        out.push(`frames ${dropFrames}`);
        dropping = false;
      }
      out.push(line);
    }
  }
  return { text: out.join("\n"), touches };
}

// The native run, with a dump after its drops: how long they took.
const drops = [...script.matchAll(/^drop .*$/gm)];
const afterDrops = drops[drops.length - 1].index + drops[drops.length - 1][0].length;
const native = nativeRun(nativeProgram, script.slice(0, afterDrops) + "\ndump /automation/dropped.json" +
                         script.slice(afterDrops), ["dropped.json"]);
const dropFrames = native.also["dropped.json"].frame - native.dumps[dumps.indexOf("stacking.json")].frame;
const frameTime = Number(/^frame-time (\S+)$/m.exec(script)[1]);
const { text, touches } = touchScript(script, frameTime, dropFrames);
const automation = mkdtempSync(join(tmpdir(), "ostrel-touch-"));
writeFileSync(join(automation, "touch-and-place.txt"), text);

const { server, base } = await serve({ "/automation/": automation, "/": site });
const browser = await launch(freshProfile(), { width: 180, height: 320, touch: true });
const lines = [];
try {
  const page = (await browser.pages())[0] || (await browser.newPage());
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("page error: " + e.message));
  // A phone's page: touch only, no mouse.
  await page.goto(`${base}/?seed=${seed}&skip-loading&step&script=automation/touch-and-place.txt`);
  await page.waitForFunction(() => window.ostrel && window.ostrel.state.started && Browser.mainLoop.func,
                             { timeout: 60000, polling: 100 });
  check(await page.evaluate(() => "ontouchstart" in window), "the page takes no touch events");
  const step = (count, until) => page.evaluate((count, until) =>
    window.ostrel.step(count, until ? new Function("return " + until) : null), count, until);
  const touch = async (point, what) => {
    check(point, what + " is not on the screen");
    await page.touchscreen.tap(point.x, point.y);
  };
  const limit = 60 * 120;
  for (let i = 1; i <= touches.length; ++i) {
    const marker = `touch-${i}.json`;
    await step(limit, `window.ostrel.readFile("/automation/${marker}") !== null`);
    check(await page.evaluate((m) => window.ostrel.dump(m) !== null, marker),
          `the script never asked for touch ${i}: ` + lines.slice(-5).join(" | "));
    const t = touches[i - 1];
    if (t.kind !== "drops") {
      await touch(await page.evaluate((p, o) => window.ostrel.pointOf(p, o), t.path, t.kind === "tap-object"), t.path);
      continue;
    }
    // The script's drops, one after the other, each as `drop` plays it: from the frame the
    // script would run it, a press in the frame it plans, or, with no floor on the crane yet,
    // in the frame it finds once one comes; the next drop from the frame the script would go on.
    let dropped = 0;
    for (const offset of t.offsets) {
      const plan = await page.evaluate((o) => window.ostrel.dropPlan(o), offset);
      check(plan, "no floor can be dropped at offset " + offset);
      let ran = 0;
      if (plan.tapIn > 0) {
        ran += await step(plan.tapIn - 1);
      } else {
        for (;;) {
          ran += await step(1);
          const k = await page.evaluate((o, left) => window.ostrel.framesUntilWaitedDrop(o, left), offset, plan.budget - ran);
          if (k > 0) {
            ran += await step(k - 1);
            break;
          }
          check(ran < plan.budget, "no floor came to the crane in time");
        }
      }
      await touch(await page.evaluate(() => window.ostrel.freePoint()), "a free point");
      await step(plan.framesToWait - ran);
      dropped += plan.framesToWait;
    }
    check(dropped === dropFrames, `the drops took ${dropped} frames, natively ${dropFrames}`);
  }
  await step(limit, 'window.ostrel.readFile("/automation/placed.json") !== null');
  await page.evaluate(() => window.ostrel.saved());
  // The first touch starts the page's sound, as browsers require; from then on a sound stops
  // playing by the audio device's clock, not the game's, so whether one still plays is not the
  // game's state.
  const { largest } = await checkMatchesNative(page, native, "touch run", /\.(soundPlaying|isPlaying): /);
  console.log(`the touch run (${touches.length} touches) matches the native one (fractional numbers within ` +
              `${largest.by}, at ${largest.at})`);
} catch (e) {
  console.error(lines.slice(-40).join("\n"));
  throw e;
} finally {
  await browser.close();
  server.close();
  rmSync(automation, { recursive: true, force: true });
}
