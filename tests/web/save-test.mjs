// A tab killed at any moment keeps a whole save: the save probe writes a counter into three files
// each frame; chromium is killed (SIGKILL) at random moments, and the next visit must find the
// three files equal, and no older than what the browser's storage held shortly before the kill.
//   node save-test.mjs SITE_DIR [KILLS]
import { check, freshProfile, launch, serve } from "./browser.mjs";

const site = process.argv[2];
const kills = Number(process.argv[3] || process.env.OSTREL_KILLS || 6);
const { server, base } = await serve({ "/": site });
const profile = freshProfile();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The counter file as the browser's storage holds it right now.
const committed = () => new Promise((resolve, reject) => {
  const open = indexedDB.open("/data");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction(["FILE_DATA"]).objectStore("FILE_DATA").get("/data/counter.txt");
    get.onsuccess = () => {
      const entry = get.result;
      resolve(entry ? parseInt(new TextDecoder().decode(entry.contents), 10) : 0);
      open.result.close();
    };
  };
});

async function visit(query) {
  const browser = await launch(profile);
  const page = await browser.newPage();
  await page.goto(base + "/" + query);
  await page.waitForFunction(() => window.probe && window.probe.found, { timeout: 30000 });
  return { browser, page };
}

let last = 0;
try {
  for (let i = 0; i < kills; i++) {
    const { browser, page } = await visit("");
    await page.waitForFunction((n) => window.probe.written > n, { timeout: 30000 }, last + 3);
    await sleep(50 + Math.random() * 400);
    const before = await page.evaluate(committed);
    await sleep(Math.random() * 60);
    const written = await page.evaluate(() => window.probe.written);
    browser.process().kill("SIGKILL");
    await new Promise((r) => browser.process().once("exit", r));

    const again = await visit("?check");
    const found = await again.page.evaluate(() => window.probe.found);
    await again.browser.close();
    console.log("kill " + (i + 1) + ": committed " + before + ", written " + written + ", found " + found.join(" "));
    check(found[0] === found[1] && found[1] === found[2], "the files of one save differ: " + found);
    check(found[0] >= before, "a committed save was lost: found " + found[0] + ", committed " + before);
    check(found[0] <= written + 1, "found a save never written: " + found[0]);
    check(found[0] >= last, "the counter went back: " + found[0] + " after " + last);
    last = found[0];
  }
} finally {
  server.close();
}
console.log("every kill kept a whole save");
