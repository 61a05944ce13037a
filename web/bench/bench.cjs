// The page against a floor page (web/bench/floor.html: the two scenery pictures and 60 plain
// buttons) in headless Chromium on its phone profile (4 x CPU slowdown, a slow 4G network,
// 390 x 844): the first visit's first paint, the bytes before it, the time from a press to its
// card on screen, a repeat visit (offline for the page, from the HTTP cache for the floor), from
// a tap to its sound's start on the page's audio clock, and a tap on the repeat visit once the
// page has had a few seconds to make ready ahead. Medians of RUNS visits each.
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
// and when its sound started (a sound that starts while the audio context is still waking up
// is counted from when it wakes).
function instrument() {
  window.lemberBench = {};
  addEventListener("pointerdown", () => { window.lemberBench = { pressed: performance.now() }; }, { capture: true });
  addEventListener("click", () => { window.lemberBench.clicked ??= performance.now(); }, { capture: true });
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const c = this.context;
    const bench = window.lemberBench;
    bench.asked ??= performance.now();
    const started = () => { bench.sound ??= performance.now() + (c.baseLatency + (c.outputLatency || 0)) * 1000; };
    if (c.state === "running") started();
    else c.addEventListener("statechange", () => c.state === "running" && started());
    return start.apply(this, args);
  };
  new MutationObserver(() => {
    const bench = window.lemberBench;
    const card = document.querySelector(".card:not([hidden])");
    if (card && bench.pressed && !bench.shown) {
      requestAnimationFrame(() => { bench.shown ??= performance.now(); });
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["hidden"] });
}

// Taps letter `n` and returns the times from the touch to its card on screen and to its sound.
async function tap(page, n) {
  const button = await page.$(`button.letter:nth-of-type(${n}), .buttons button:nth-of-type(${n})`);
  const box = await button.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => window.lemberBench.shown, { timeout: 20000 });
  await new Promise((r) => setTimeout(r, 1500));
  return page.evaluate(() => ({ card: window.lemberBench.shown - window.lemberBench.pressed,
    clickToCard: window.lemberBench.shown - window.lemberBench.clicked,
    sound: (window.lemberBench.sound ?? NaN) - window.lemberBench.pressed,
    asked: (window.lemberBench.asked ?? NaN) - window.lemberBench.pressed }));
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
  const press = await tap(page, 23);
  if (repeat === "offline") {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await cdp.send("Network.emulateNetworkConditions", { ...slow4g, offline: true });
  }
  await page.reload({ waitUntil: "load" });
  const again = await measure();
  // A while after the repeat visit's first frame, its first tap: what the page could make ready
  // ahead of it by then is ready.
  await new Promise((r) => setTimeout(r, 4000));
  const later = await tap(page, 30);
  await context.close();
  return { paint: first.paint, bytes: first.bytes, card: press.card, clickToCard: press.clickToCard,
    sound: press.sound, asked: press.asked, repeat: again.paint, laterCard: later.card,
    laterClickToCard: later.clickToCard, laterSound: later.sound, laterAsked: later.asked };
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
  row("first tap to its card on screen", f.card, p.card, "ms");
  row("  from its click", f.clickToCard, p.clickToCard, "ms");
  row("repeat visit, tap to its card", f.laterCard, p.laterCard, "ms");
  row("  from its click", f.laterClickToCard, p.laterClickToCard, "ms");
  const sound = (what, start, asked) => console.log(`${what.padEnd(34)} page ${start.toFixed(1)} ms ` +
    `(asked for at ${asked.toFixed(1)} ms, then the audio context's waking and the output's latency)`);
  sound("first tap to its sound's start", p.sound, p.asked);
  sound("repeat visit, tap to its sound", p.laterSound, p.laterAsked);
})();
