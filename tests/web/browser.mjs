// What the browser tests share: a static server on a loopback port and a headless chromium on a
// fresh profile (or a given one, kept across launches). Fresh profiles go when the process ends,
// passed, failed or interrupted, after the browsers still running on them are stopped.
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { constants, tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import puppeteer from "puppeteer-core";

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".txt": "text/plain", ".json": "application/json",
  ".png": "image/png", ".mp4": "video/mp4",
};

// Serves each folder of `roots` ({prefix: folder}) under its prefix; resolves to the base address.
export function serve(roots) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    for (const [prefix, folder] of Object.entries(roots)) {
      if (!path.startsWith(prefix)) continue;
      let file = normalize(join(folder, path.slice(prefix.length)));
      if (!file.startsWith(normalize(folder))) break;
      try {
        if (statSync(file).isDirectory()) file = join(file, "index.html");
        const body = readFileSync(file);
        res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                             "Cache-Control": "no-store" });
        return res.end(body);
      } catch {
        break;
      }
    }
    res.writeHead(404);
    res.end();
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    resolve({ server, base: "http://127.0.0.1:" + server.address().port });
  }));
}

const profiles = new Set();
const running = new Set();

function removeProfiles() {
  for (const child of running) {
    try {
      process.kill(-child.pid, "SIGKILL"); // its process group: the browser's helpers too
    } catch {
      child.kill("SIGKILL");
    }
  }
  running.clear();
  // A helper that has not quite gone may still write a file as the folder goes: try again.
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  profiles.clear();
}
process.on("exit", removeProfiles);
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
  process.on(signal, () => process.exit(128 + constants.signals[signal]));
}

export function freshProfile() {
  const dir = mkdtempSync(join(tmpdir(), "ostrel-chromium-"));
  profiles.add(dir);
  return dir;
}

export async function launch(profile, { width = 540, height = 960, touch = false } = {}) {
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--user-data-dir=" + profile, "--window-size=" + width + "," + height,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.OSTREL_CHROMIUM || "/usr/bin/chromium",
    headless: false, // the flags above choose the new headless mode
    args,
    defaultViewport: { width, height, hasTouch: touch, isMobile: touch },
    userDataDir: profile,
  });
  const child = browser.process();
  if (child) {
    running.add(child);
    child.once("exit", () => running.delete(child));
  }
  return browser;
}

export function check(ok, what) {
  if (!ok) throw new Error(what);
}
