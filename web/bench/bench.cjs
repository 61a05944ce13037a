// The page against a floor page (web/bench/floor.html: the two scenery pictures and 60 plain
// buttons) in headless Chromium on its phone profile (4 x CPU slowdown, a slow 4G network,
// 390 x 844): the first visit's first paint, the bytes before it, the time from a press to its
// card on screen, a repeat visit (offline for the page, from the HTTP cache for the floor), and
// from a tap to its sound's start on the page's audio clock. Medians of RUNS visits each.
// Usage: node web/bench/bench.cjs DIST_FOLDER   (puppeteer-core on NODE_PATH)

const { spawn, execFileSync } = require("node:child_process");
const { copyFileSync, mkdtempSync, rmSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const puppeteer = require("puppeteer-core");

const dist = process.argv[2];
const runs = Number(process.env.RUNS ?? 5);
const slow4g = { offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8,
  uploadThroughput: (750 * 1024) / 8 };

for (const file of ["floor.html", "floor.css", "floor.js"]) {
  copyFileSync(join(__dirname, file), join(dist, file));
}

function serve() {
  const server = spawn(process.execPath, [join(__dirname, "../tools/serve.mjs"), dist, "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve) => server.stdout.once("data", (d) => resolve({ server, address: String(d).trim() })));
}

// Marks, in the page, when a press began and when the frame after its card appeared was drawn,
// and when its sound started.
function instrument() {
  window.lemberBench = {};
  addEventListener("pointerdown", () => { window.lemberBench.pressed = performance.now(); }, { capture: true });
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const c = this.context;
    window.lemberBench.sound ??= performance.now() + (c.baseLatency + (c.outputLatency || 0)) * 1000;
    return start.apply(this, args);
  };
  new MutationObserver(() => {
    const card = document.querySelector(".card:not([hidden])");
    if (card && window.lemberBench.pressed && !window.lemberBench.shown) {
      requestAnimationFrame(() => { window.lemberBench.shown = performance.now(); });
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["hidden"] });
}

async function visit(browser, url, repeat) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", slow4g);
  await page.evaluateOnNewDocument(instrument);
  const measure = async () => {
    await page.waitForSelector("body.ready", { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 300));
    return page.evaluate(() => {
      const paint = performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN;
      const navigation = performance.getEntriesByType("navigation")[0];
      let bytes = navigation.transferSize;
      for (const r of performance.getEntriesByType("resource")) if (r.responseEnd <= paint) bytes += r.transferSize;
      return { paint, bytes };
    });
  };
  await page.goto(url, { waitUntil: "load" });
  const first = await measure();
  const button = await page.$("button.letter:nth-of-type(23), .buttons button:nth-of-type(23)");
  const box = await button.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => window.lemberBench.shown, { timeout: 20000 });
  await new Promise((r) => setTimeout(r, 1500));
  const press = await page.evaluate(() => ({ card: window.lemberBench.shown - window.lemberBench.pressed,
    sound: (window.lemberBench.sound ?? NaN) - window.lemberBench.pressed }));
  let again = { paint: NaN };
  if (repeat === "offline") {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await cdp.send("Network.emulateNetworkConditions", { ...slow4g, offline: true });
  }
  await page.reload({ waitUntil: "load" });
  again = await measure();
  await context.close();
  return { paint: first.paint, bytes: first.bytes, card: press.card, sound: press.sound, repeat: again.paint };
}

const median = (values) => {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

(async () => {
  const { server, address } = await serve();
  const profile = mkdtempSync(join(tmpdir(), "lember-bench-"));
  const chromium = process.env.LEMBER_CHROMIUM ??
    execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 120000 });
  const results = {};
  for (const [name, url, repeat] of [["floor", `${address}floor.html`, "cached"], ["page", address, "offline"]]) {
    const all = [];
    for (let i = 0; i < runs; ++i) all.push(await visit(browser, url, repeat));
    results[name] = Object.fromEntries(Object.keys(all[0]).map((k) => [k, median(all.map((r) => r[k]))]));
  }
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
  const f = results.floor, p = results.page;
  const row = (what, a, b, unit, limit) => console.log(`${what.padEnd(34)} floor ${a.toFixed(0).padStart(7)} ${unit}  page ${b.toFixed(0).padStart(7)} ${unit}` +
    (limit ? `  ${(b / a).toFixed(2)} x (aim: within ${limit} x)` : ""));
  console.log(`Medians of ${runs} visits, phone profile (4 x CPU slowdown, slow 4G), 390 x 844 at 3x:`);
  row("first visit, first paint", f.paint, p.paint, "ms", 1.3);
  row("bytes before the first paint", f.bytes, p.bytes, "B ");
  row("repeat visit, first paint", f.repeat, p.repeat, "ms", 1.2);
  row("press to its card on screen", f.card, p.card, "ms");
  console.log(`${"tap to its sound's start (page)".padEnd(34)} ${p.sound.toFixed(1)} ms, output latency included where the browser reports it`);
})();
