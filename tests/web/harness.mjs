// Shared set-up of the browser tests: the dev server on a free loopback port, Debian's Chromium
// headless with a software GPU, a phone-shaped page of the game, and reading its canvas.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
// The shipped site (what a player downloads) and the test site: the same game linked again with
// the hooks the tests read its state through (apps/gridglow/web/TestHooks.cpp). Tests load the
// test site unless told; the bench and the tests of the shipped build itself load the shipped one.
export const SHIPPED_SITE = process.env.GRIDGLOW_WEB_SITE || path.join(ROOT, 'build/web');
export const SITE = process.env.GRIDGLOW_WEB_TEST_SITE || path.join(ROOT, 'build/web-test');
const SERVER = process.env.GRIDGLOW_DEV_SERVER ||
  path.join(ROOT, 'build/native/apps/dev-server/gridglow-dev-server');
const REPORT_SERVER = process.env.GRIDGLOW_REPORT_SERVER ||
  path.join(ROOT, 'build/native/apps/report-server/report-server');

// The page's address query that points its development report endpoint at the tests' own
// report-server (set by serveGameForTests), so no page posts to a port nobody listens on.
export let reportQuery = '';

// A phone held upright: 360 x 640 CSS pixels at a pixel ratio of 2.
export const PHONE = { width: 360, height: 640, scale: 2 };

function requireFile(file, hint) {
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: ${hint}`);
}

// Starts the dev server on the site folder `root` (the test site unless told, `program` naming
// the wasm file it must hold); resolves to { url, stop }.
export async function startServer({ root = SITE, program = 'gridglow.wasm' } = {}) {
  requireFile(path.join(root, program), 'build the web preset (make test does)');
  requireFile(SERVER, 'build the native preset (make test does)');
  const child = spawn(SERVER, ['--root', root, '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('dev server did not start: ' + stderr)), 10000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) {
        clearTimeout(timer);
        resolve(m[0]);
      }
    });
    child.on('exit', (code) => reject(new Error(`dev server exited (${code}): ${stderr}`)));
  });
  return {
    url,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.on('exit', resolve);
      child.kill('SIGTERM');
    }),
  };
}

function chromiumOnPath() {
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('chromium is not on PATH: scripts/install-deps installs it');
  }
}

// Headless Chromium with WebGL on SwiftShader, whether or not the machine has a display; no
// sandbox only when running as root (which Chromium refuses otherwise).
export function launchBrowser() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Headless needs no display; a stale DISPLAY (a virtual one already gone) would stall it.
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  return chromium.launch({ executablePath: chromiumOnPath(), headless: true, args, env });
}

// A fresh browser context shaped like a phone; `touch` makes it touch-first, `timezoneId` sets
// the browser's zone.
export async function newPhoneContext(browser, { touch = true, timezoneId } = {}) {
  return browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    hasTouch: touch,
    isMobile: touch,
    ...(timezoneId ? { timezoneId } : {}),
  });
}

// Opens the game and waits for its first frame and, unless the test looks at the splash itself,
// for the game scene to take over from the splash. Every console error and uncaught exception is
// collected in page.problems.
// beforeGoto(page), when given, prepares the new page before it navigates.
export async function openGame(context, url, { query = reportQuery, splash = false, beforeGoto } = {}) {
  const page = await context.newPage();
  if (beforeGoto) await beforeGoto(page);
  page.problems = [];
  page.on('console', (msg) => {
    // A report the game could not post (offline, or no report server) is the game's own
    // business: it logs and retries it; so is a promotion clip that cannot be fetched offline
    // (the button stays plain, and the game says so once). Every other error is a problem.
    const fromReport = /\/(client\/access|events)$|\/promo\/clips\/[^/]+\.webm$/.test(msg.location()?.url || '') ||
      /^video: promo\/clips\/[^/]+\.webm: cannot be fetched/.test(msg.text());
    if (msg.type() === 'error' && !fromReport) page.problems.push('console: ' + msg.text());
  });
  page.on('pageerror', (err) => page.problems.push('exception: ' + err.message));
  await page.goto(url + query);
  await waitForFirstFrame(page);
  if (!splash) await waitForScene(page, 'Game');
  return page;
}

// Waits until the named scene is the active one (the splash lasts three seconds) and its first
// frames have run the start-ups of its objects (the board is built in its first frame).
export async function waitForScene(page, name, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const s = await snapshot(page);
    if (s.scene === name) {
      await frames(page, 3);
      return snapshot(page);
    }
    if (Date.now() > end) throw new Error(`scene stayed ${s.scene}, expected ${name}`);
    await frames(page, 5);
  }
}

export async function waitForFirstFrame(page, timeout = 30000) {
  await waitForMark(page, 'gridglow-first-frame', timeout);
}

// Waits for one of the program's start-up milestones (a performance mark).
export async function waitForMark(page, name, timeout = 30000) {
  await page.waitForFunction(
    (n) => performance.getEntriesByName(n).length > 0, name, { timeout });
}

// Waits for `frames` more frames of the browser's loop.
export async function frames(page, n) {
  await page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}

// The canvas as { width, height, rgba(x, y) } with x, y in drawing-buffer pixels, origin at the
// bottom left (the game's screen pixels).
export async function readCanvas(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(canvas, 0, 0);
    const bytes = ctx.getImageData(0, 0, copy.width, copy.height).data;
    // As base64: a plain array of millions of numbers takes seconds to cross over.
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return { width: copy.width, height: copy.height, data: btoa(text) };
  });
  const pixels = Buffer.from(data, 'base64');
  return {
    width,
    height,
    rgba(x, y) {
      const px = Math.round(x), py = height - 1 - Math.round(y);
      const i = (py * width + px) * 4;
      return Array.from(pixels.subarray(i, i + 4));
    },
  };
}

// The share of sampled canvas pixels that are near white (the splash's mark).
export async function whiteShare(page) {
  const c = await readCanvas(page);
  let white = 0, all = 0;
  for (let y = 0; y < c.height; y += 8) {
    for (let x = 0; x < c.width; x += 8) {
      const [r, g, b] = c.rgba(x, y);
      white += r > 230 && g > 230 && b > 230 ? 1 : 0;
      ++all;
    }
  }
  return white / all;
}

// The page's CSS position of a screen pixel of the game (origin bottom left).
export async function cssPointOf(page, x, y) {
  return page.evaluate(([sx, sy]) => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    return { x: r.left + sx * r.width / canvas.width, y: r.bottom - sy * r.height / canvas.height };
  }, [x, y]);
}

// A colour's hue (degrees), saturation and value (0-1).
export function hsv([r, g, b]) {
  const max = Math.max(r, g, b) / 255, min = Math.min(r, g, b) / 255, d = max - min;
  let h = 0;
  if (d > 0) {
    if (max === r / 255) h = 60 * (((g - b) / 255 / d) % 6);
    else if (max === g / 255) h = 60 * ((b - r) / 255 / d + 2);
    else h = 60 * ((r - g) / 255 / d + 4);
  }
  return [(h + 360) % 360, max === 0 ? 0 : d / max, max];
}

// Whether a lit, glowing pixel shows this colour: the same hue for a colourful one, a bright
// grey for a pale one. Shading and glow change brightness and wash out saturation, not hue.
export function glowsAs(pixel, colour) {
  const [ph, ps, pv] = hsv(pixel), [ch, cs] = hsv(colour);
  if (cs < 0.2) return ps < 0.25 && pv > 0.75;
  const dh = Math.min(Math.abs(ph - ch), 360 - Math.abs(ph - ch));
  return dh < 30 && ps > 0.12 && pv > 0.55;
}

// Distance between two colours (RGB, 0-255 each).
export function colorDistance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

export function hexColor(hex) {
  const v = parseInt(hex.replace('#', ''), 16);
  return [(v >> 16) & 255, (v >> 8) & 255, v & 255];
}

// The game's own snapshot (apps/gridglow/web/TestHooks.cpp, the runner's dump in docs/sim.md)
// with the screen pixels its cells, runners, lines and controls are drawn at.
export async function snapshot(page) {
  return page.evaluate(() => {
    Module._gridglow_test_snapshot();
    return Module.gridglowSnapshot;
  });
}

export async function waitForState(page, state, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const s = await snapshot(page);
    if (s.state === state) return s;
    if (Date.now() > end) throw new Error(`state stayed ${s.state}, expected ${state}`);
    await frames(page, 5);
  }
}

// Waits until what `read(page)` gives passes `check`, and resolves to it; `what` names it in
// the timeout's message.
async function pollUntil(page, read, what, check, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const got = await read(page);
    if (check(got)) return got;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await frames(page, 5);
  }
}

// Waits until the snapshot passes `check`.
export async function waitFor(page, what, check, timeout = 20000) {
  return pollUntil(page, snapshot, what, check, timeout);
}

// Waits until the canvas (as readCanvas gives it) passes `check`: for a page without the test
// hooks.
export async function waitForPicture(page, what, check, timeout = 20000) {
  return pollUntil(page, readCanvas, what, check, timeout);
}

// Plays the open stage (shipped stage n) to its clear with the solver's swipes, by finger.
export async function playToClear(page, n) {
  await waitForState(page, 'PLAY');
  const { swipes } = solveStage(n);
  for (const dir of swipes) {
    const s = await waitForRest(page);
    if (s.state !== 'PLAY') break;
    const from = [s.screen[0] / 2, s.screen[1] / 2];
    const d = swipeVector(dir, s.screen[1] * 0.12);
    await swipe(page, from, [from[0] + d[0], from[1] + d[1]], { touch: true });
  }
  await waitForState(page, 'CLEAR');
}

// Waits until no runner moves and nothing has changed for a few frames.
export async function waitForRest(page, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = '';
  for (;;) {
    const s = await snapshot(page);
    const key = JSON.stringify(s.runners) + s.state + s.connected;
    if (key === last && !s.runners.some((r) => r.moving)) return s;
    last = key;
    if (Date.now() > end) throw new Error('the board did not come to rest');
    await frames(page, 10);
  }
}

// A finger (touch: true) or mouse drag between two screen pixels of the game, spread over
// several frames as a real swipe is.
export async function swipe(page, from, to, { touch = false, steps = 8 } = {}) {
  const a = await cssPointOf(page, from[0], from[1]);
  const b = await cssPointOf(page, to[0], to[1]);
  const at = (k) => ({ x: a.x + (b.x - a.x) * k / steps, y: a.y + (b.y - a.y) * k / steps });
  if (touch) {
    const cdp = await page.context().newCDPSession(page);
    const send = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await send('touchStart', at(0));
    await frames(page, 2);
    for (let k = 1; k <= steps; ++k) {
      await send('touchMove', at(k));
      await frames(page, 1);
    }
    await send('touchEnd');
    await cdp.detach();
  } else {
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await frames(page, 2);
    for (let k = 1; k <= steps; ++k) {
      const p = at(k);
      await page.mouse.move(p.x, p.y);
      await frames(page, 1);
    }
    await page.mouse.up();
  }
  await frames(page, 3);
}

// A tap at a screen pixel of the game, held for a few frames as a finger's is.
export async function tap(page, at, { touch = false } = {}) {
  const p = await cssPointOf(page, at[0], at[1]);
  if (touch) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
    await frames(page, 3);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  } else {
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await frames(page, 3);
    await page.mouse.up();
  }
  await frames(page, 3);
}

const STAGE_TOOL = process.env.GRIDGLOW_STAGE_TOOL ||
  path.join(ROOT, 'build/native/apps/gridglow-stages/gridglow-stages');

// Stage n of the shipped list as the stage tool sees it: the power cell of pair 0 and the
// solver's swipes for it (single-pair stages).
export function solveStage(n) {
  requireFile(STAGE_TOOL, 'build the native preset (make test does)');
  const solved = execFileSync(STAGE_TOOL, ['solve', '--stage', String(n)], { encoding: 'utf8' });
  const m = solved.match(/pair 0: \d+ swipes?: ([A-Z ]+)/);
  if (!m) throw new Error('no solution for stage ' + n + ': ' + solved);
  const drawn = execFileSync(STAGE_TOOL, ['render', '--stage', String(n)], { encoding: 'utf8' });
  let power = null;
  for (const line of drawn.split('\n')) {
    const row = line.match(/^\s*(\d+)\s{2}(.*)$/);
    if (!row) continue;
    // Each cell takes three characters; a missing cell is blank.
    const at = row[2].indexOf('a');
    if (at >= 0) power = [at / 3, Number(row[1])];
  }
  return { swipes: m[1].trim().split(/\s+/), power };
}

// A drag of `length` screen pixels in a swipe direction (screen up is +y).
export function swipeVector(dir, length) {
  const v = { UP: [0, 1], DOWN: [0, -1], LEFT: [-1, 0], RIGHT: [1, 0] }[dir];
  if (!v) throw new Error('not a direction: ' + dir);
  return [v[0] * length, v[1] * length];
}

// One dev server and one browser for a whole test file: started before its tests, handed to
// `started`, and closed after them.
export function serveGameForTests(started) {
  let server, browser, reports;
  before(async () => {
    server = await startServer();
    reports = await startReportServer();
    reportQuery = `?reportPort=${reports.port}`;
    browser = await launchBrowser();
    started({ server, browser, reports });
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    reports?.stop();
  });
}

// report-server on a free loopback port with a store of its own; resolves to
// { port, stored(), stop() }, stored() giving every report it accepted so far.
export async function startReportServer() {
  requireFile(REPORT_SERVER, 'build the native preset (make test does)');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gridglow-report-'));
  const store = path.join(dir, 'store.jsonl');
  const child = spawn(REPORT_SERVER, ['--port', '0', '--store', store],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('report-server did not start')), 10000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/127\.0\.0\.1:(\d+)/);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    });
    child.on('exit', (code) => reject(new Error(`report-server exited (${code})`)));
  });
  const stored = () => (fs.existsSync(store) ? fs.readFileSync(store, 'utf8') : '')
    .split('\n').filter(Boolean).map((l) => JSON.parse(l));
  return {
    port,
    stored,
    stop: () => {
      child.kill('SIGTERM');
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}
