// Tandor's browser build in headless Chromium: serves build-web/ on a local
// port, plays one whole board by tapping the canvas with real pointer
// events (mouse, then touch on a phone-sized screen), reloads in the middle
// of the board and checks the same board goes on, and checks a screenshot
// of each moment is not blank. Prints the figures: download size, start to
// first frame, frame time while cards fly.
//
//   node tests/web/play_board.mjs --dir build-web [--port N (default: a free one)] [--shots DIR]
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createServer } from 'node:net';
import { gzipSync, inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const DIR = resolve(opt('dir', 'build-web'));
// A port of its own unless one is given: two runs on one machine must not
// load each other's pages.
const freePort = () =>
  new Promise((ok, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => ok(port));
    });
  });
const PORT = Number(opt('port', '0')) || (await freePort());
const SHOTS = resolve(opt('shots', join(DIR, 'test-shots')));
const CHROMIUM = opt('chromium', '/usr/bin/chromium');
const URL = `http://127.0.0.1:${PORT}/index.html`;
const TOTAL_LIMIT_MS = 15 * 60 * 1000;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const log = (s) => console.log(`web test: ${s}`);

// The whole run is bounded: whatever hangs, the test ends.
const killer = setTimeout(() => {
  console.error('web test: FAILED: the run took longer than its limit');
  process.exit(1);
}, TOTAL_LIMIT_MS);

// ---- PNG reading (8-bit RGB or RGBA, as Chromium writes them) --------------
function decodePng(buf) {
  let pos = 8, w = 0, h = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      w = data.readUInt32BE(0);
      h = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error('unexpected PNG colour type');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = w * channels, out = Buffer.alloc(h * stride);
  for (let y = 0; y < h; ++y) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { w, h, channels, px: out };
}

// A picture shows something: many colours, and no one colour almost everywhere.
function notBlank(png, what) {
  const { w, h, channels, px } = decodePng(png);
  const counts = new Map();
  let n = 0;
  for (let y = 0; y < h; y += 2)
    for (let x = 0; x < w; x += 2) {
      const i = (y * w + x) * channels;
      const key = ((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
      ++n;
    }
  const top = Math.max(...counts.values()) / n;
  if (counts.size < 24 || top > 0.97)
    throw new Error(`${what}: the screenshot is blank (${counts.size} colours, one covers ${(top * 100).toFixed(1)}%)`);
  return counts.size;
}

async function shot(page, name) {
  const png = Buffer.from(await page.screenshot({ type: 'png' }));
  writeFileSync(join(SHOTS, `${name}.png`), png);
  const colours = notBlank(png, name);
  log(`screenshot ${name}.png is not blank (${colours} colours)`);
}

// ---- waiting, always with a limit -------------------------------------------
async function until(what, limitMs, test) {
  const end = Date.now() + limitMs;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}
const state = (page) => page.evaluate(() => tandorTest.state());

async function load(page) {
  await page.goto(URL, { waitUntil: 'load', timeout: 30000 });
  const first = await until('the first frame', 30000, () =>
    page.evaluate(() => (globalThis.tandorTest ? tandorTest.firstFrameAt() : null)));
  return first;
}

// One tap of the built-in player's choice, on the canvas: a mouse click or
// a touch. False when there is nothing to tap now.
async function tapNext(page, touch) {
  const path = await page.evaluate(() => tandorTest.nextTap());
  if (path.startsWith('error')) throw new Error(`the built-in player cannot go on: ${path}`);
  if (!path) return false;
  const at = await page.evaluate((p) => tandorTest.tapPoint(p), path);
  if (!at) return false;
  if (touch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
  return path;
}

// A tap on a named node, by mouse.
async function tapPath(page, path) {
  const at = await until(`${path} to be tappable`, 10000, () =>
    page.evaluate((p) => tandorTest.tapPoint(p), path));
  await page.mouse.click(at.x, at.y);
  await sleep(150);
}

// Taps on until `done(state)`; every wait is bounded.
async function playUntil(page, what, limitMs, touch, done) {
  const end = Date.now() + limitMs;
  let taps = 0;
  for (;;) {
    const s = await state(page);
    if (done(s)) return { state: s, taps };
    if (Date.now() > end) throw new Error(`timed out playing until ${what} (state ${JSON.stringify(s)})`);
    if (await tapNext(page, touch)) {
      ++taps;
      await sleep(60);  // the tap is taken on the next frame
    } else {
      await sleep(80);
    }
  }
}

// The page's own frame intervals, recorded from now on.
const recordIntervals = (page) =>
  page.evaluate(() => {
    const d = (globalThis.__intervals = []);
    let last = performance.now();
    const step = (t) => {
      d.push(t - last);
      last = t;
      if (d.length < 100000) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
const percentile = (v, q) => {
  const s = v.slice().sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * q))] : 0;
};

function sizeFigure() {
  let total = 0;
  for (const f of ['index.html', 'tandor.js', 'tandor.wasm'])
    total += gzipSync(readFileSync(join(DIR, f)), { level: 9 }).length;
  return total;
}

async function main() {
  mkdirSync(SHOTS, { recursive: true });
  const download = sizeFigure();
  log(`download, gzip -9: ${(download / 1024).toFixed(0)} KiB`);
  if (download > 1.5 * 1024 * 1024) throw new Error('the download is above 1.5 MB');

  const server = spawn('python3', ['-m', 'http.server', String(PORT), '--bind', '127.0.0.1', '--directory', DIR],
                       { stdio: 'ignore' });
  const profile = mkdtempSync(join(tmpdir(), 'tandor-web-'));
  let browser = null;
  try {
    await until('the local server', 10000, async () => {
      try { return (await fetch(URL)).ok; } catch { return false; }
    });
    browser = await puppeteer.launch({
      executablePath: CHROMIUM,
      headless: true,
      userDataDir: profile,
      protocolTimeout: 60000,
      args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=user-gesture-required',
             '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
    });
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });

    // 1. The start page, by mouse.
    const first = await load(page);
    log(`start to first frame: ${first.toFixed(0)} ms`);
    await shot(page, '1-start');

    // 2. Text entry: a deal number typed into the settings page's field
    // (and so the board below is dealt from it).
    await tapPath(page, 'Canvas/PageStart/btnSetup');
    await until('the settings page', 10000, async () => (await state(page)).page === 'PageSetup');
    await tapPath(page, 'Canvas/PageSetup/DealCard/txtManual');
    const field = 'Canvas/PageSetup/DealCard/edManualSeed';
    const seedBefore = await page.evaluate((p) => tandorTest.text(p), field);
    await tapPath(page, field);
    await page.keyboard.type('4321', { delay: 40 });
    await sleep(200);
    await page.keyboard.press('Backspace');
    await sleep(300);
    const seed = await page.evaluate((p) => tandorTest.text(p), field);
    if (seed !== seedBefore + '432') throw new Error(`typed "${seed}" into the deal number, not "${seedBefore}432"`);
    await shot(page, '2-typed');
    await tapPath(page, 'Canvas/PageSetup/btnHome');
    await until('the start page again', 10000, async () => (await state(page)).page === 'PageStart');
    log(`typed the deal number ${seed}`);

    // 3. The deal, the auction and the first tricks for the stock: frame
    // time while the cards fly (the frames that drew something).
    await playUntil(page, 'the deal', 20000, false, (s) => s.page === 'PageMain');
    await sleep(400);
    await shot(page, '3-deal');
    // Sound: allowed since the first tap, the music plays through Web Audio.
    const sound = await page.evaluate(() => tandorTest.sound());
    if (sound.context !== 'running' || sound.playing < 1)
      throw new Error(`no sound plays: ${JSON.stringify(sound)}`);
    log(`sound: ${sound.clips} clips made, ${sound.playing} playing`);
    await page.evaluate(() => tandorTest.resetFigures());
    await recordIntervals(page);
    const mid = await playUntil(page, 'the middle of the exchange phase', 240000, false,
                                (s) => s.state === 'PLAY_TABLECARD' && s.cards >= 8);
    const f = mid.state;
    const intervals = (await page.evaluate(() => globalThis.__intervals)).slice(1);
    log(`while cards fly: ${f.painted} of ${f.frames} game frames drew, ` +
        `${(f.paintMsTotal / Math.max(f.painted, 1)).toFixed(2)} ms of frame work each on average, ` +
        `${f.paintMsMax.toFixed(2)} ms at most; the page's frame interval: median ` +
        `${percentile(intervals, 0.5).toFixed(1)} ms, 95th percentile ${percentile(intervals, 0.95).toFixed(1)} ms`);
    await shot(page, '4-before-reload');
    const before = mid.state;
    log(`reloading with ${before.cards} cards played (${mid.taps} taps so far)`);

    // 5. Reload on a phone held sideways, and go on by touch.
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true,
                             hasTouch: true, isLandscape: true });
    await load(page);
    await shot(page, '5-reloaded');
    const resumed = await playUntil(page, 'the table again', 20000, true, (s) => s.page === 'PageMain');
    if (resumed.state.deck !== before.deck) throw new Error('after the reload the board is another one');
    if (resumed.state.cards < before.cards) throw new Error('after the reload cards played were lost');
    log(`the same board goes on after the reload (${resumed.state.cards} cards played)`);

    // 6. The rest of the board, by touch, to its result.
    const scored = await playUntil(page, 'the board result', 600000, true,
                                   (s) => s.state === 'SCORE_DETAIL' || s.boards > before.boards);
    await sleep(1500);
    await shot(page, '6-result');
    await playUntil(page, 'the score bulletin', 30000, true, (s) => s.page === 'PageBulletin');
    await sleep(1000);
    await shot(page, '7-bulletin');
    log(`board played to its end: ${scored.state.boards} board(s) scored`);

    // 7. A phone held upright asks to be turned.
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await sleep(500);
    await shot(page, '8-portrait');

    // 8. A damaged store: every stored text overwritten. The game starts
    // afresh instead of failing, and deals a board.
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
    const damaged = await page.evaluate(() => {
      let n = 0;
      for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        if (k.startsWith('tandor/') && localStorage.getItem(k).startsWith('s:')) {
          localStorage.setItem(k, 's:#not;a stored value');
          ++n;
        }
      }
      return n;
    });
    if (damaged === 0) throw new Error('nothing of the game was found in the store');
    await load(page);
    await playUntil(page, 'a fresh board after the store was damaged', 30000, false,
                    (s) => s.page === 'PageMain' && s.state !== 'WAIT_START');
    await sleep(400);
    await shot(page, '9-after-damaged-store');
    log(`${damaged} damaged stored texts: the game starts afresh`);
    if (problems.length) throw new Error(`the page reported errors: ${problems.join('; ')}`);
    log('PASSED');
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  clearTimeout(killer);
  process.exit(0);
}, (e) => {
  console.error(`web test: FAILED: ${e.message}`);
  process.exit(1);
});
