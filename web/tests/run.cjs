// The page's tests in a real headless Chromium (Debian's), driven through puppeteer-core: the
// learner's round with clicks and with touch, what the page played read from its own audio
// output, the upright phone layout, the accessibility tree, installability and an offline reload.
// Usage: node web/tests/run.cjs DIST_FOLDER   (puppeteer-core on NODE_PATH)
// LEMBER_CHROMIUM names the browser; otherwise chromium is looked up on PATH.

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const { mkdtempSync, readFileSync, rmSync, writeFileSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const puppeteer = require("puppeteer-core");
const { readPng } = require("./png.cjs");
const { SoundLibrary } = require("./sounds.cjs");
const { storedZip } = require("./zip.cjs");

const dist = process.argv[2];
const root = join(__dirname, "../..");
const sounds = new SoundLibrary(join(root, "assets/sounds"));
const recorder = readFileSync(join(__dirname, "recorder.js"), "utf8");

// Seconds at which the trainer's clock-seeded draw picks these letters.
const kSecondDrawing23 = 1800000080;
const kSecondDrawing16 = 1800000000;

let server;
let address;
let browser;
let profile;
const foreignRequests = [];

function chromiumPath() {
  if (process.env.LEMBER_CHROMIUM) return process.env.LEMBER_CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

before(async () => {
  server = spawn(process.execPath, [join(root, "web/tools/serve.mjs"), dist, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  address = await new Promise((resolve, reject) => {
    server.stdout.once("data", (data) => resolve(String(data).trim()));
    server.once("exit", () => reject(new Error("the server did not start")));
  });
  profile = mkdtempSync(join(tmpdir(), "lember-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, protocolTimeout: 60000 });
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// A fresh page (its own storage) with the recorder on its audio output and a clock the test sets.
// `respond(url)` may answer a request of the page in the server's stead, from its very first one
// and around the service worker, so that whatever the page fetches ahead gets that answer too.
async function openPage({ width = 784, height = 564, touch = false, shared = false, policy = false, record = true,
  respond = null } = {}) {
  const context = shared ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  const page = await context.newPage();
  page.on("pageerror", (error) => assert.fail(`page error: ${error.message}`));
  page.on("request", (request) => {
    if (record && !request.url().startsWith(address) && !request.url().startsWith("data:")) foreignRequests.push(request.url());
  });
  await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
  await page.setBypassCSP(!policy);
  if (respond !== null) {
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      const answer = respond(request.url());
      if (answer) request.respond(answer);
      else request.continue();
    });
  }
  // The recorder's worklet comes from a blob, which the page's own policy refuses.
  if (!policy) await page.evaluateOnNewDocument(recorder);
  await page.evaluateOnNewDocument(() => {
    // The clock stands still at the second set, as the trainer's tests hold theirs.
    window.lemberSetClock = (seconds) => {
      Date.now = () => seconds * 1000;
    };
  });
  await page.goto(address, { waitUntil: "load" });
  await page.waitForSelector("body.ready");
  return { page, context };
}

const letterButton = (page, n) => page.$(`button.letter:nth-of-type(${n})`);

// What the page shows: the visible card's number and texts, and both counts.
function shown(page) {
  return page.evaluate(() => {
    const card = [...document.querySelectorAll(".card")].find((c) => !c.hidden);
    const texts = card ? [...card.querySelectorAll(".label")].filter((t) => !t.hidden).map((t) => t.textContent) : [];
    const counts = [...document.querySelectorAll(".drawing > .label")].slice(3).map((l) => l.textContent);
    return { picture: card?.querySelector("img")?.getAttribute("src") ?? null, texts, counts };
  });
}

// What the page's output has played from now on: recorded until `count` sounds have been heard
// and the output has been quiet for half a second after them, or for at most 10 s (a busy machine
// starts a page's audio late).
async function heard(page, count) {
  const recording = { rate: 0, samples: [] };
  const started = Date.now();
  for (;;) {
    await new Promise((resolve) => setTimeout(resolve, 250));
    const more = await page.evaluate(() => window.lemberRecording());
    recording.rate = more.rate;
    for (const sample of more.samples) recording.samples.push(sample);
    const tail = recording.samples.slice(-Math.round(recording.rate / 2));
    const quiet = tail.length > 0 && tail.every((v) => Math.abs(v) < 0.01);
    if (Date.now() - started > 10000) break;
    if (quiet && sounds.heard(recording).length >= count) break;
  }
  if (process.env.LEMBER_KEEP_RECORDINGS) {
    require("node:fs").writeFileSync(`${process.env.LEMBER_KEEP_RECORDINGS}/${Date.now()}.f32`,
      Buffer.from(new Float32Array(recording.samples).buffer));
  }
  return sounds.heard(recording);
}

// The files heard whole, each named by the file it matches best (a file played whole scores 1
// to within rounding; a sound cut short by the next request scores its share of the file).
function files(parts) {
  const named = parts.filter((p) => p.score > 0.9).map((p) => p.file);
  if (named.length !== parts.length) console.log("heard:", JSON.stringify(parts));
  return named;
}

test("a learning press shows its card and plays its letter, by mouse", async () => {
  const { page, context } = await openPage();
  await (await letterButton(page, 23)).click();
  const card = await shown(page);
  assert.equal(card.picture, "pictures/card23.jpg");
  assert.deepEqual(card.texts, ["къаз", "Къ къ"]);
  assert.deepEqual(files(await heard(page, 1)), ["1z23.wav"]);
  await context.close();
});

test("a quiz question: wrong, then right, predicted from the clock, and the next one a second later", async () => {
  const { page, context } = await openPage();
  await page.evaluate((s) => window.lemberSetClock(s), kSecondDrawing23);
  await page.click("#test-mode");
  let card = await shown(page);
  assert.equal(card.picture, "pictures/card23.jpg");
  assert.deepEqual(card.texts, [], "the quiz card hides its texts");
  assert.deepEqual(card.counts, ["Верных ответов:", "0", "Ошибок:", "0"]);
  assert.deepEqual(files(await heard(page, 1)), ["1z23.wav"]);

  await (await letterButton(page, 24)).click();
  // While the wrong cue plays, presses are dropped: the right letter now counts nothing.
  await new Promise((resolve) => setTimeout(resolve, 100));
  await (await letterButton(page, 23)).click();
  const during = await shown(page);
  assert.deepEqual(during.counts.slice(1), ["0", "Ошибок:", "0"], "the error counts after the cue");
  const afterWrong = await heard(page, 2);
  assert.deepEqual(files(afterWrong), ["1Error.wav", "1z23.wav"]);
  card = await shown(page);
  assert.deepEqual(card.counts, ["Верных ответов:", "0", "Ошибок:", "1"]);

  await page.evaluate((s) => window.lemberSetClock(s), kSecondDrawing16);
  await (await letterButton(page, 23)).click();
  card = await shown(page);
  assert.deepEqual(card.texts, ["къаз", "Къ къ"]);
  assert.deepEqual(card.counts, ["Верных ответов:", "1", "Ошибок:", "1"]);
  await page.waitForFunction(() => document.querySelector(".card:not([hidden]) img")?.getAttribute("src") === "pictures/card16.jpg",
    { timeout: 3000 });
  const next = await heard(page, 2);
  assert.equal(files(next).at(-1), "1z16.wav");
  assert.ok(files(next).includes("1Error2.wav"), JSON.stringify(next));
  await context.close();
});

test("the first touch unlocks audio without losing its letter's sound", async () => {
  const { page, context } = await openPage({ width: 390, height: 844, touch: true });
  const button = await letterButton(page, 5);
  const box = await button.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  assert.equal((await shown(page)).picture, "pictures/card05.jpg");
  assert.deepEqual(files(await heard(page, 1)), ["1z5.wav"]);
  await context.close();
});

// A sound file that the reader refuses (here a forged header claiming more data than there is)
// plays the program's alert sound instead, as a missing one does; the card still shows.
test("a malformed sound file plays the alert sound instead, and the card still shows", async () => {
  const forged = Buffer.alloc(44);
  forged.write("RIFF", 0);
  forged.writeUInt32LE(0x7fffffff, 4);
  forged.write("WAVEfmt ", 8);
  const { page, context } = await openPage({
    respond: (url) => (url.endsWith("/sounds/1z7.wav") ? { status: 200, contentType: "audio/wav", body: forged } : null),
  });
  await (await letterButton(page, 7)).click();
  assert.equal((await shown(page)).picture, "pictures/card07.jpg");
  // The alert is two short tones: whatever was heard is like none of the files, and short.
  const parts = await heard(page, 1);
  const seconds = parts.reduce((sum, part) => sum + part.seconds, 0);
  assert.ok(parts.length > 0, "nothing was heard");
  assert.ok(parts.every((part) => part.score < 0.5), `the alert sounds like a file: ${JSON.stringify(parts)}`);
  assert.ok(seconds > 0.05 && seconds < 1, `the alert lasts ${seconds} s`);
  await context.close();
});

test("held upright at 390 x 844, every button is at least 44 px high and none overlaps another", async () => {
  const { page, context } = await openPage({ width: 390, height: 844, touch: true });
  const boxes = await page.$$eval("button.letter, button.mode", (buttons) =>
    buttons.map((b) => { const r = b.getBoundingClientRect(); return [r.x, r.y, r.width, r.height, b.textContent]; }));
  assert.equal(boxes.length, 62);
  for (const [x, y, w, h, name] of boxes) {
    assert.ok(h >= 44, `${name} is ${h} px high`);
    assert.ok(x >= 0 && y >= 0 && x + w <= 390 && y + h <= 844, `${name} lies outside the screen`);
  }
  for (let i = 0; i < boxes.length; ++i) {
    for (let j = i + 1; j < boxes.length; ++j) {
      const [ax, ay, aw, ah] = boxes[i];
      const [bx, by, bw, bh] = boxes[j];
      assert.ok(ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay, `${boxes[i][4]} overlaps ${boxes[j][4]}`);
    }
  }
  // The layout with a card, as a child sees it after tapping "Къ къ".
  const card = await (await letterButton(page, 23)).boundingBox();
  await page.touchscreen.tap(card.x + card.width / 2, card.y + card.height / 2);
  await page.waitForFunction(() => document.querySelector(".card:not([hidden]) img")?.complete);
  await page.screenshot({ path: join(dist, "..", "upright-phone.png") });
  await context.close();
});

// The Linux window's screenshot (docs/screenshots) against the page at the designed size, both
// after pressing "Къ къ", below their menu bars. The scenery, the card's picture and the places
// are the same; the rest differs by the browser's font rasteriser (the same font files) and the
// buttons' faces (the page's own, not the desktop style's).
test("at the designed size the page looks like the Linux window", async () => {
  const linux = readPng(readFileSync(join(root, "docs/screenshots/learning-mode.png")));
  const linuxMenu = linux.height - 542;
  const { page, context } = await openPage({ width: 784, height: 600 });
  const menu = await page.$eval(".menu-bar", (bar) => bar.offsetHeight);
  await page.setViewport({ width: 784, height: menu + 542 });
  await (await letterButton(page, 23)).click();
  await page.waitForFunction(() => document.querySelector(".card:not([hidden]) img")?.complete);
  await page.evaluate(() => document.fonts.ready);
  const shot = readPng(Buffer.from(await page.screenshot({ clip: { x: 0, y: menu, width: 784, height: 542 } })));
  let close = 0;
  let difference = 0;
  for (let y = 0; y < 542; ++y) {
    for (let x = 0; x < 784; ++x) {
      const a = ((y + linuxMenu) * linux.width + x) * 3;
      const b = (y * shot.width + x) * 3;
      const d = Math.max(...[0, 1, 2].map((c) => Math.abs(linux.rgb[a + c] - shot.rgb[b + c])));
      difference += d;
      if (d <= 16) ++close;
    }
  }
  const share = close / (784 * 542);
  console.log(`page against the Linux window: ${(share * 100).toFixed(1)} % of pixels within 16 levels, ` +
    `mean largest channel difference ${(difference / (784 * 542)).toFixed(1)}`);
  assert.ok(share > 0.9, `only ${(share * 100).toFixed(1)} % of the pixels match`);
  await context.close();
});

test("the accessibility tree lists the 60 letter buttons by caption, in Kabardian", async () => {
  const { page, context } = await openPage();
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const buttons = [];
  const walk = (node) => {
    if (node.role === "button") buttons.push(node.name);
    (node.children ?? []).forEach(walk);
  };
  walk(tree);
  const captions = await page.$$eval("button.letter", (all) => all.map((b) => [b.textContent, b.lang]));
  assert.equal(captions.length, 60);
  for (const [caption, lang] of captions) {
    assert.ok(buttons.includes(caption), `no button named ${caption}`);
    assert.equal(lang, "kbd");
  }
  assert.equal(captions[0][0], "А а");
  assert.ok(buttons.includes("РЕЖИМ ОБУЧЕНИЯ") && buttons.includes("РЕЖИМ ПРОВЕРКИ"));
  assert.equal(await page.$eval("html", (html) => html.lang), "ru");
  await context.close();
});

test("the About box opens from the menu and closes with OK", async () => {
  const { page, context } = await openPage();
  await page.click(".menu-item:nth-of-type(2)");
  const text = await page.$eval("dialog.about", (d) => (d.open ? d.innerText : ""));
  assert.match(text, /Лэмбэр/);
  assert.match(text, /Версия 1\.0/);
  assert.match(text, /Программа для изучения букв кабардинского алфавита/);
  await page.click("dialog.about button.ok");
  assert.equal(await page.$eval("dialog.about", (d) => d.open), false);
  await context.close();
});

test("installable, and after the first visit it reloads and works with the network off", async () => {
  // Installability is judged in the browser's own profile only, not in a private context.
  const { page, context } = await openPage({ shared: true });
  const client = await page.createCDPSession();
  const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
    navigator.serviceWorker.ready.then(() => true), { timeout: 20000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await page.waitForSelector("body.ready", { timeout: 10000 });
  await (await letterButton(page, 42)).click();
  assert.equal((await shown(page)).picture, "pictures/card42.jpg");
  assert.deepEqual(files(await heard(page, 1)), ["1z42.wav"]);
  await page.close();
});

test("the content security policy lets no inline or foreign script run", async () => {
  const { page, context } = await openPage({ policy: true, record: false });
  const response = await page.reload({ waitUntil: "load" });
  await page.waitForSelector("body.ready");
  for (const policy of [response.headers()["content-security-policy"],
    await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content)]) {
    assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
    assert.match(policy, /default-src 'self'/);
  }
  const ran = await page.evaluate(async () => {
    const inline = document.createElement("script");
    inline.textContent = "window.inlineRan = true";
    document.head.append(inline);
    const foreign = document.createElement("script");
    foreign.src = "http://example.invalid/x.js";
    const refused = new Promise((resolve) => { foreign.onerror = () => resolve(true); });
    document.head.append(foreign);
    await refused;
    return window.inlineRan === true;
  });
  assert.equal(ran, false);
  await context.close();
});

// What the page says about a voice: the sentence shown, and whether as an alert.
function voiceNotice(page) {
  return page.$eval(".voice-notice", (notice) => ({
    shown: !notice.hidden,
    text: notice.querySelector("p").textContent,
    role: notice.querySelector("p").getAttribute("role"),
  }));
}

// The menu bar's command of that caption, to click as a person does.
async function menuItem(page, caption) {
  const handle = await page.evaluateHandle((caption) =>
    [...document.querySelectorAll(".menu-item")].find((item) => item.textContent === caption), caption);
  return handle.asElement();
}

// Drops a file on the page as a person drags one there from a file manager.
function dropFile(page, name, bytes) {
  return page.evaluate((name, bytes) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name, { type: "application/zip" }));
    for (const type of ["dragover", "drop"]) {
      document.querySelector(".drawing").dispatchEvent(
        new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }
  }, name, [...bytes]);
}

// A voice as the desktop studio exports it: its card and a few sounds. Its "Къ къ" is the
// program's own "Д д" file, so that what the page plays tells which of the two it took.
test("a loaded voice is heard, kept after a reload, and a hostile one refused with a sentence", async () => {
  const folder = mkdtempSync(join(tmpdir(), "lember-voice-"));
  const voice = join(folder, "Мадина.zip");
  writeFileSync(voice, storedZip([
    ["voice.txt", Buffer.from("speaker: Мадина\nplace: Нальчик\n")],
    ["1z23.wav", readFileSync(join(root, "assets/sounds/1z5.wav"))],
    ["1Error.wav", readFileSync(join(root, "assets/sounds/1Error.wav"))],
  ]));
  const { page, context } = await openPage();
  const [chooser] = await Promise.all([page.waitForFileChooser(), (await menuItem(page, "Загрузить голос…")).click()]);
  await chooser.accept([voice]);
  await page.waitForFunction(() => !document.querySelector(".voice-notice").hidden);
  assert.deepEqual(await voiceNotice(page), { shown: true, text: "Голос: Мадина", role: "status" });

  await (await letterButton(page, 23)).click();
  assert.equal((await shown(page)).picture, "pictures/card23.jpg");
  assert.deepEqual(files(await heard(page, 1)), ["1z5.wav"], "the voice's own sound is heard");
  await (await letterButton(page, 24)).click();
  assert.deepEqual(files(await heard(page, 1)), ["1z24.wav"], "a sound the voice lacks is the program's");

  // A hostile pack, dropped on the page: refused with the core's sentence; the kept voice stays.
  const hostile = storedZip([["1z1.wav", Buffer.from("I am text, not a sound")]]);
  await dropFile(page, "чужой.zip", hostile);
  await page.waitForFunction(() => document.querySelector(".voice-notice p").getAttribute("role") === "alert");
  const refusal = await voiceNotice(page);
  assert.match(refusal.text, /^В архиве файл «1z1\.wav» не принят: /);
  await dropFile(page, "not-a-zip.zip", Buffer.from("RIFF...."));
  await page.waitForFunction(() => /^Архив не принят: /.test(document.querySelector(".voice-notice p").textContent));
  // A file larger than any voice is refused before it is read.
  await page.evaluate(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(65 * 1024 * 1024)], "фильм.zip"));
    document.querySelector(".drawing").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => /больше 64 МБ/.test(document.querySelector(".voice-notice p").textContent));

  await page.reload({ waitUntil: "load" });
  await page.waitForSelector("body.ready");
  await (await letterButton(page, 23)).click();
  assert.deepEqual(files(await heard(page, 1)), ["1z5.wav"], "the voice is kept across a reload");

  await (await menuItem(page, "Удалить голос")).click();
  await (await letterButton(page, 23)).click();
  assert.deepEqual(files(await heard(page, 1)), ["1z23.wav"], "without the voice, the program's own sound");
  await context.close();
  rmSync(folder, { recursive: true, force: true });
});

test("the page asks no other host for anything", () => {
  assert.deepEqual(foreignRequests, []);
});
