// Plays the browser build in headless Chromium as a player would, and checks what the player
// sees and what the game writes to the console (its log lines and analytics events).
//
//   node play.mjs URL OUT_DIR NATIVE_DIR
//
// NATIVE_DIR holds the native simulator's pictures of the same frames (tools/web/test.sh makes
// them). Any page error, console error or failed request fails the run. The closing line is
// "N passed, M failed".
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { createRequire } from 'node:module';

const require = createRequire(path.join(process.cwd(), 'node', 'package.json'));
const puppeteer = require('puppeteer-core');
const { PNG } = await import('./png.mjs');

const [url, outDir, nativeDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });

const results = [];
const measures = {};
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// --- the browser ---------------------------------------------------------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brixel-web-test-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  protocolTimeout: 60000,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=user-gesture-required', '--lang=zh-CN', '--disable-background-timer-throttling'],
});
const page = await browser.newPage();
// A phone set to Chinese, as the native simulator's pictures are (the game follows the locale).
await page.evaluateOnNewDocument(() => {
  Object.defineProperty(navigator, 'language', { get: () => 'zh-CN' });
  Object.defineProperty(navigator, 'languages', { get: () => ['zh-CN', 'zh'] });
  // The device's clock, which the test moves on while the tab is hidden (time away from the game).
  window.__clockShift = 0;
  const now = Date.now.bind(Date);
  Date.now = () => now() + window.__clockShift;
  // The page's WebGL draw calls, counted: a still screen makes none.
  window.__draws = 0;
  for (const gl of [WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean))
    for (const name of ['drawArrays', 'drawElements']) {
      const draw = gl.prototype[name];
      gl.prototype[name] = function (...args) { window.__draws++; return draw.apply(this, args); };
    }
});
const lines = [];   // {t, text}
const problems = [];
page.on('console', (m) => {
  const text = m.text();
  lines.push({ t: Date.now(), text });
  if (m.type() === 'error') problems.push('console error: ' + text);
});
page.on('pageerror', (e) => problems.push('page error: ' + e.message));
page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function waitLine(re, timeoutMs, from = 0) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    for (let i = from; i < lines.length; i++) if (re.test(lines[i].text)) return { index: i, ...lines[i] };
    if (Date.now() > end) return null;
    await sleep(50);
  }
}
const analytics = (from = 0) => lines.slice(from).filter((l) => l.text.startsWith('[analytics] '))
  .map((l) => JSON.parse(l.text.slice(12)));

async function shot(name) {
  const file = path.join(outDir, name + '.png');
  await page.screenshot({ path: file });
  return PNG.read(file);
}

// Fraction of pixels in a rectangle that differ by more than `tol` in some channel, and the mean
// absolute difference.
function compare(a, b, rect, tol = 24) {
  let off = 0, sum = 0, n = 0;
  for (let y = rect.y; y < rect.y + rect.h; y++)
    for (let x = rect.x; x < rect.x + rect.w; x++) {
      const i = (y * a.width + x) * 4, j = (y * b.width + x) * 4;
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(a.data[i + c] - b.data[j + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > tol) off++;
      n++;
    }
  return { off: off / n, mean: sum / (3 * n) };
}

// Whether the level's goals panel stands over the board: its cream card fills the board's middle
// (the guide's tip, the same cream, stays above the board).
function goalsPanelUp(img) {
  let cream = 0, n = 0;
  for (let y = 400; y < 580; y += 2)
    for (let x = 60; x < 480; x += 2) {
      const i = (y * img.width + x) * 4, r = img.data[i], g = img.data[i + 1], b = img.data[i + 2];
      if (r > 225 && g > 200 && b > 130 && b < 215 && r - b > 40) cream++;
      n++;
    }
  return cream / n > 0.3;
}

// The bright, undimmed cells the guide shows (everything else lies under its dark overlay). The
// goals panel before it has bright parts too (its avatar, the goal's icon): while it stands there
// is no guide.
function guidedCells(img, top, bottom) {
  if (goalsPanelUp(img)) return null;
  let x0 = 1e9, x1 = -1, y0 = 1e9, y1 = -1;
  for (let y = top; y < bottom; y++)
    for (let x = 0; x < img.width; x++) {
      const i = (y * img.width + x) * 4;
      if (img.data[i] > 200 && img.data[i + 1] > 200 && img.data[i + 2] > 225) {
        x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
    }
  // Three lit cells side by side; anything smaller is a highlight of something else.
  return x1 - x0 > 200 && y1 - y0 > 60 ? { x: x0, y: y0, w: x1 - x0 + 1, h: y1 - y0 + 1 } : null;
}

// A green button (the guide's continue): rows with a run of green wider than any block.
function greenButton(img) {
  let sumX = 0, sumY = 0, rows = 0;
  for (let y = 200; y < img.height - 150; y++) {
    let run = 0, best = 0, bestEnd = 0;
    for (let x = 0; x < img.width; x++) {
      const i = (y * img.width + x) * 4;
      const green = img.data[i + 1] > 150 && img.data[i + 1] > img.data[i] + 40 && img.data[i + 1] > img.data[i + 2] + 40;
      run = green ? run + 1 : 0;
      if (run > best) { best = run; bestEnd = x; }
    }
    if (best > 140) { sumX += bestEnd - best / 2; sumY += y; rows++; }
  }
  return rows > 10 ? { x: sumX / rows, y: sumY / rows } : null;
}

// Block colour at a cell: the hue of the middle of its face (the icon only pales it).
function cellColour(img, cx, cy, pitch) {
  let r = 0, g = 0, b = 0, n = 0;
  const half = Math.round(pitch * 0.3);
  for (let dy = -half; dy <= half; dy += 2)
    for (let dx = -half; dx <= half; dx += 2) {
      const i = (Math.round(cy + dy) * img.width + Math.round(cx + dx)) * 4;
      r += img.data[i]; g += img.data[i + 1]; b += img.data[i + 2]; n++;
    }
  r /= n; g /= n; b /= n;
  if (b > r + 30 && b > g + 10) return 'blue';
  if (g > r + 15 && g > b + 10) return 'green';
  if (r > g + 25 && r > b + 40) return 'orange';
  return 'other';
}

function groups(colours, w, h) {
  const seen = new Array(w * h).fill(false), out = [];
  for (let s = 0; s < w * h; s++) {
    if (seen[s] || colours[s] === 'other') continue;
    const cells = [], stack = [s];
    seen[s] = true;
    while (stack.length) {
      const c = stack.pop();
      cells.push(c);
      const x = c % w, y = Math.floor(c / w);
      for (const [nx, ny] of [[x, y - 1], [x, y + 1], [x - 1, y], [x + 1, y]]) {
        const n = ny * w + nx;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && !seen[n] && colours[n] === colours[s]) {
          seen[n] = true;
          stack.push(n);
        }
      }
    }
    out.push({ colour: colours[s], cells });
  }
  return out;
}

// Frame intervals as the page sees them (animation frames), from `startFrames` to `stopFrames`.
// Screenshots stall the page, so none is taken in between.
const startFrames = () => page.evaluate(() => {
  window.__frames = [];
  let last = performance.now();
  const tick = (t) => {
    if (!window.__frames) return;
    window.__frames.push(t - last);
    last = t;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
});
const stopFrames = () => page.evaluate(() => { const f = window.__frames || []; window.__frames = null; return f; });

// Waits until the rectangles stay the same between two looks (animations have settled).
async function settled(name, rects, timeoutMs = 15000) {
  let prev = await shot(name);
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    await sleep(400);
    const cur = await shot(name);
    if (rects.every((r) => compare(prev, cur, r, 8).off < 0.002)) return cur;
    prev = cur;
  }
  return prev;
}
const p99 = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * 0.99))]; };

const W = 540, H = 960;
try {
  // --- a new player: the download, the launcher, then level 1 ---------------------------------
  await page.setViewport({ width: W, height: H, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const started = await waitLine(/^\[page\] game started/, 60000);
  const level1 = await waitLine(/^\[analytics\].*"id":"Level_Start".*"level":"1"/, 60000);
  check('a new player is taken to level 1', !!level1);
  if (!started || !level1) throw new Error('the game did not reach level 1');
  measures.downloadAndStartMs = started.t - t0;
  // The page's own steps (ms since it began loading): downloads, compile, the runtime's start.
  const marks = /\(ms after the page began loading: (.*)\)/.exec(started.text);
  if (marks) measures.pageSteps = Object.fromEntries(marks[1].split(', ').map((m) => {
    const at = m.lastIndexOf(' ');
    return [m.slice(0, at), +m.slice(at + 1)];
  }));
  measures.levelOneAfterStartMs = level1.t - started.t;

  // The guide opens once the goals panel has gone; then only its group takes a tap. Fixed by the
  // level (not by the random fill, nor moving): the top panel, the guide's tip with its text and
  // the booster bar. Tolerance: under 2 % of the pixels off
  // by more than 24 levels in a channel, and a mean difference under 4 levels, in every region.
  const fixed = [{ x: 0, y: 0, w: W, h: 190 }, { x: 40, y: 200, w: 460, h: 120 }, { x: 0, y: 840, w: W, h: 120 }];
  // The goals panel shows first; the guide's lit group appears after it has gone.
  const guideEnd = Date.now() + 30000;
  // The guide is the first thing level 1 takes a tap on: the time to it is the new player's time
  // to the first input (to within a screenshot's time).
  let guideAt = null;
  while (Date.now() < guideEnd) {
    const t = Date.now();
    if (guidedCells(await shot('level1-guide'), 330, 830)) { guideAt = t; break; }
    await sleep(100);
  }
  if (guideAt) {
    measures.firstInputMs = guideAt - t0;
    // Where it goes: the page (downloads, compile, the runtime's start), the launcher (its
    // services, then its fixed wait at 100 %), the scene switch with the loading screen, and the
    // level's goals panel before the guide.
    const launched = await waitLine(/^\[analytics\].*"id":"APP_LOAD_FINISH"/, 0);
    if (launched) {
      measures.firstInputSteps = { page: started.t - t0, launcher: launched.t - started.t,
        loadingScreen: level1.t - launched.t, goalsPanel: guideAt - level1.t };
      console.log(`first input ${measures.firstInputMs} ms after the page began loading: ` +
        Object.entries(measures.firstInputSteps).map(([k, v]) => `${k} ${v} ms`).join(', '));
    }
  }
  const before = await settled('level1-guide', fixed);
  const nativeGuide = PNG.read(path.join(nativeDir, 'guide.png'));
  const diffs = fixed.map((r) => compare(before, nativeGuide, r));
  const worst = diffs.reduce((a, d) => ({ off: Math.max(a.off, d.off), mean: Math.max(a.mean, d.mean) }), { off: 0, mean: 0 });
  measures.screenshotVsNative = worst;
  check('level 1 under the guide looks as the native build draws it', worst.off < 0.02 && worst.mean < 4,
    `worst region: ${(worst.off * 100).toFixed(2)} % of pixels off, mean difference ${worst.mean.toFixed(2)}`);

  const group = guidedCells(before, 330, 830);
  check('the guide shows a group to tap', !!group);
  const movesBox = { x: 20, y: 85, w: 110, h: 55 };
  const movesBefore = compare(before, before, movesBox);
  const tapX = group.x + group.w / 2, tapY = group.y + Math.min(group.h, 85) / 2;
  const sinceTap = lines.length;
  await page.touchscreen.tap(tapX, tapY);
  const after = await settled('level1-after-tap', [movesBox, { x: 0, y: 200, w: W, h: 620 }]);
  const changed = compare(before, after, movesBox);
  const nativeAfter = PNG.read(path.join(nativeDir, 'after-tap.png'));
  const sameAsNative = compare(after, nativeAfter, movesBox);
  check('a tap on the group spends a move (the counter changes, to what the native build shows)',
    movesBefore.off === 0 && changed.off > 0.05 && sameAsNative.off < 0.02,
    `counter pixels changed: ${(changed.off * 100).toFixed(1)} %, off from native: ${(sameAsNative.off * 100).toFixed(2)} %`);

  // --- play level 1 to the win, as a greedy player who goes for the blue drops -----------------
  const pitch = group.w / 3;                 // the guide's group is three cells of row 5, columns 1-3
  const cx = (c) => group.x + pitch * (c - 1) + pitch / 2;
  const cy = (r) => group.y + Math.min(group.h, pitch) / 2 - pitch * (5 - r);
  const sincePlay = lines.length;
  let won = null;
  const frames = [];
  let longChain = {};
  for (let move = 0; move < 40 && !won; move++) {
    const img = await shot('level1-play');
    const button = greenButton(img);
    if (button) {
      await page.touchscreen.tap(button.x, button.y);
      await sleep(800);
      continue;
    }
    const colours = [];
    for (let r = 0; r < 7; r++) for (let c = 0; c < 6; c++) colours.push(cellColour(img, cx(c), cy(r), pitch));
    const gs = groups(colours, 6, 7).filter((g) => g.cells.length >= 2);
    gs.sort((a, b) => (b.colour === 'blue') - (a.colour === 'blue') || b.cells.length - a.cells.length);
    await startFrames();
    if (gs.length) {
      const c = gs[0].cells[0];
      await page.touchscreen.tap(cx(c % 6), cy(Math.floor(c / 6)));
    } else {
      // Nothing to match where the bot looks: a tip or a button is in the way; a player taps it.
      await page.touchscreen.tap(W / 2, H * 0.62);
    }
    won = await waitLine(/^\[analytics\].*"id":"Level_Finish_1"/, 1800, sincePlay);
    const moveFrames = await stopFrames();
    frames.push(...moveFrames);
    // The longest chain of the play: the biggest group tapped, with what falls and clears after it.
    if (gs.length && gs[0].cells.length > (longChain.cells || 0))
      longChain = { cells: gs[0].cells.length, frames: moveFrames };
  }
  measures.playFrames = frames.length;
  measures.playFrameP99Ms = p99(frames);
  if (longChain.frames) {
    measures.longChain = { cells: longChain.cells, frames: longChain.frames.length,
      medianMs: +[...longChain.frames].sort((a, b) => a - b)[longChain.frames.length >> 1].toFixed(1),
      p99Ms: +p99(longChain.frames).toFixed(1), maxMs: +Math.max(...longChain.frames).toFixed(1) };
    console.log(`long chain (${longChain.cells} cells tapped): in-browser frame time P99 ${measures.longChain.p99Ms} ms ` +
      `(median ${measures.longChain.medianMs} ms, worst ${measures.longChain.maxMs} ms) over ` +
      `${longChain.frames.length} animation frames`);
  }
  check('level 1 is won by playing it', !!won);
  const stored = await waitLine(/^\[page\] saves stored/, 5000, won ? won.index : lines.length);
  check('the win is written to the browser storage', !!stored);

  // --- progress kept: a returning player is taken to the map, not to level 1 --------------------
  await sleep(1000);
  const sinceReload = lines.length;
  const reloaded = Date.now();
  await page.reload({ waitUntil: 'load' });
  const mapShown = await waitLine(/^\[analytics\].*"Page_Show".*MapView/, 30000, sinceReload);
  if (mapShown) measures.returningPlayerMapShownMs = mapShown.t - reloaded;
  await sleep(1500);
  await shot('map');
  const replayed = analytics(sinceReload).some((e) => e.id === 'Level_Start');
  check('after a reload the player is back on the map with the progress kept', !!mapShown && !replayed,
    'events after the reload: ' + analytics(sinceReload).map((e) => e.id + (e.params && e.params.Page ? ':' + e.params.Page : '')).join(', '));

  // --- a hidden tab: the game goes to the background as a phone app does ------------------------
  // It saves on the way out, takes no frames while hidden, and back in front counts the time away
  // by the device's clock (as the lives' refill does), though its own frame clock did not run.
  // One pause and one return: the window's focus, which goes and comes with it, is no second one.
  await sleep(2500);
  const session = await page.target().createCDPSession();
  const { windowId } = await session.send('Browser.getWindowForTarget');
  const sinceHide = lines.length;
  await session.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
  // Counted from here: the frame under way when the tab went may still finish.
  await sleep(100);
  const hidden = await page.evaluate(() => document.visibilityState);
  const drawsBeforeHide = await page.evaluate(() => window.__draws);
  const awayMs = 2 * 3600 * 1000;
  await page.evaluate((ms) => { window.__clockShift += ms; }, awayMs);
  const savedHidden = await waitLine(/^\[page\] saves stored/, 3000, sinceHide);
  await sleep(1000);
  const drawsHidden = (await page.evaluate(() => window.__draws)) - drawsBeforeHide;
  // The analytics lines are told after a frame: any while hidden means the game stepped.
  const linesWhileHidden = analytics(sinceHide).length;
  await session.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
  const resumed = await waitLine(/^\[analytics\].*"kind":"session_start"/, 5000, sinceHide);
  const sessions = analytics(sinceHide).filter((e) => e.kind === 'session_stop' || e.kind === 'session_start');
  const stop = sessions.find((e) => e.kind === 'session_stop');
  const away = stop && resumed ? JSON.parse(resumed.text.slice(12)).time - stop.time : NaN;
  check('a hidden tab pauses the game as a phone app in the background, and its return counts the true time away',
    hidden === 'hidden' && !!savedHidden && drawsHidden === 0 && linesWhileHidden === 0 && !!resumed &&
      sessions.length === 2 && sessions[0] === stop && away >= awayMs,
    `visibility ${hidden}, saved while hidden: ${!!savedHidden}, draws while hidden: ${drawsHidden}, ` +
      `analytics told while hidden: ${linesWhileHidden}, sessions: ${sessions.map((e) => e.kind).join(' ')}, ` +
      `time away by the game's clock: ${(away / 3600000).toFixed(3)} h`);

  // --- what the map draws at rest: nothing once nothing on it moves (the page draws a frame
  // only when the game's frame changed); told, not checked, while the map has animations that
  // never end (its next level's shine turns, the avatar floats) ------------------------------------
  await sleep(2500);
  const drawsFrom = await page.evaluate(() => window.__draws);
  await sleep(2000);
  measures.mapAtRestDrawCallsIn2s = (await page.evaluate(() => window.__draws)) - drawsFrom;

  // --- the map on a phone: 390 x 844 at 3 device pixels per CSS pixel, dragged by a finger -------
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await sleep(1500);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  check('the canvas fills the phone screen at its pixel ratio', canvas.w === 1170 && canvas.h === 2532 &&
    canvas.cssW === 390 && canvas.cssH === 844, JSON.stringify(canvas));
  const mapBefore = await shot('map-phone');
  const touch = (type, y) => session.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: 195, y }] });
  await touch('touchStart', 300);
  for (let y = 300; y <= 700; y += 25) { await touch('touchMove', y); await sleep(16); }
  await touch('touchEnd', 700);
  await sleep(800);
  const mapAfter = await shot('map-phone-dragged');
  const moved = compare(mapBefore, mapAfter, { x: 0, y: 400, w: mapBefore.width, h: 1600 });
  const scroll = await page.evaluate(() => ({ x: window.scrollX, y: window.scrollY, zoom: window.visualViewport.scale }));
  check('a finger drags the map and not the page', moved.off > 0.2 && scroll.x === 0 && scroll.y === 0 && scroll.zoom === 1,
    `map pixels changed: ${(moved.off * 100).toFixed(1)} %, page scroll ${JSON.stringify(scroll)}`);

  // Sound waits for the first touch (the autoplay rule of phones) and then runs.
  const audio = await page.evaluate(() => (window.Module.SDL2 && window.Module.SDL2.audioContext ?
    window.Module.SDL2.audioContext.state : 'none'));
  check('sound runs after the first touch', audio === 'running', audio);
} catch (e) {
  check('the run went through', false, e.message);
}

check('no page error, console error or failed request', problems.length === 0, problems.slice(0, 5).join(' | '));

// --- bad input: each in a fresh profile, each must end in a plain message on the page ------------
const realData = Buffer.from(await (await fetch(new URL('brixel.data', url))).arrayBuffer());
async function badStart(name, prepare, expect) {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  const said = [];
  p.on('console', (m) => said.push(m.text()));
  await p.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await prepare(p);
  await p.goto(url, { waitUntil: 'load' });
  let text = '';
  const end = Date.now() + 30000;
  while (Date.now() < end) {
    text = await p.evaluate(() => { const m = document.getElementById('message'); return m && !m.hidden ? m.textContent : ''; });
    if (text || expect.game) break;
    await sleep(200);
  }
  if (expect.game) {
    const end2 = Date.now() + 40000;
    while (Date.now() < end2 && !said.some((l) => /"id":"Level_Start"/.test(l))) await sleep(200);
    const note = await p.evaluate(() => { const n = document.getElementById('note'); return n ? n.textContent : ''; });
    const plays = said.some((l) => /"id":"Level_Start"/.test(l));
    const notes = said.filter((l) => l.startsWith('[page] This browser does not keep')).length;
    check(name, plays && expect.re.test(note) && notes === 1, `level 1 reached: ${plays}, note: "${note}" (${notes}x)` +
      (plays ? '' : ', last lines: ' + said.slice(-4).join(' | ').slice(0, 400)));
  } else {
    check(name, expect.re.test(text), `message: "${text.replace(/\n/g, ' ')}"`);
  }
  await context.close();
}
const intercept = (file, respond) => async (p) => {
  await p.setRequestInterception(true);
  p.on('request', (r) => (r.url().endsWith('/' + file) ? respond(r) : r.continue()));
};
await badStart('a missing data package is told on the page',
  intercept('brixel.data', (r) => r.respond({ status: 404, body: 'not here' })), { re: /game data could not be downloaded/ });
await badStart('a damaged data package is told on the page', intercept('brixel.data', (r) => {
  const bad = Buffer.from(realData);
  bad[bad.length >> 1] ^= 0xff;
  r.respond({ status: 200, contentType: 'application/octet-stream', body: bad });
}), { re: /game data arrived damaged/ });
await badStart('a browser without WebGL is told so', (p) => p.evaluateOnNewDocument(() => {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
  };
}), { re: /WebGL/ });
await badStart('refused WebAssembly is told so', (p) => p.evaluateOnNewDocument(() => {
  // A page policy refuses the compile as well as the instantiation.
  WebAssembly.compile = WebAssembly.instantiate = () => Promise.reject(new Error('blocked by policy'));
}), { re: /WebAssembly code was refused/ });
await badStart('refused storage is told once and the game goes on', (p) => p.evaluateOnNewDocument(() => {
  Object.defineProperty(window, 'indexedDB', { value: { open() { throw new Error('storage refused'); } } });
}), { game: true, re: /does not keep the game's saves/ });

await browser.close();
fs.rmSync(profile, { recursive: true, force: true });

fs.writeFileSync(path.join(outDir, 'measures.json'), JSON.stringify(measures, null, 1));
console.log('measures: ' + JSON.stringify(measures));
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
