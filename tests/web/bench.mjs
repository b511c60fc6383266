// Figures of the web build: download size (raw and gzip), navigation to the first drawn frame and
// to the game scene's data being in, side by side with the bench's own triangle page (a GLFW
// WebGL2 context and one triangle: the floor of a WebGL page here), loaded interleaved in one
// headless Chromium on loopback, also under 4 x CPU throttling; and the wasm heap once stage 1 is
// built. Prints each figure with its ratio or budget; never fails on a figure.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  SHIPPED_SITE as SITE, launchBrowser, newPhoneContext, openGame, startServer, frames, waitForMark,
} from './harness.mjs';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const BENCH_SITE = process.env.GRIDGLOW_WEB_BENCH_SITE || path.join(ROOT, 'build/web-bench');
const RUNS = Number(process.env.GRIDGLOW_BENCH_RUNS || 9);
const SLOW_RUNS = Number(process.env.GRIDGLOW_BENCH_SLOW_RUNS || 3);
const THROTTLE = 4;
const FADE_MS = 3000; // the splash's fade: the game scene takes over when it ends
const KB = 1024;

const kb = (n) => (n / KB).toFixed(1) + ' KB';
const ms = (v) => v.toFixed(1) + ' ms';
function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}
const spread = (xs) => `median ${ms(median(xs))} (${ms(Math.min(...xs))} - ${ms(Math.max(...xs))})`;

// What a first visit downloads before the first frame.
const initial = ['index.html', 'gridglow.js', 'gridglow.wasm'].filter(
  (f) => fs.existsSync(path.join(SITE, f)));
console.log('web build size (' + SITE + ')');
let raw = 0, gz = 0, br = 0;
const brotli = (bytes) => zlib.brotliCompressSync(bytes, {
  params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
}).length;
for (const f of initial) {
  const bytes = fs.readFileSync(path.join(SITE, f));
  const g = zlib.gzipSync(bytes, { level: 9 }).length, b = brotli(bytes);
  raw += bytes.length;
  gz += g;
  br += b;
  console.log(`  ${f.padEnd(16)} ${String(bytes.length).padStart(9)} B raw ` +
              `${String(g).padStart(9)} B gzip ${String(b).padStart(9)} B brotli`);
}
console.log(`  before the first frame: ${kb(raw)} raw, ${kb(gz)} gzip, ${kb(br)} brotli`);
// What the game scene fetches while the splash shows (the site's data folder).
const content = Object.keys(JSON.parse(fs.readFileSync(path.join(SITE, 'version.json'), 'utf8')).files)
  .filter((f) => f.startsWith('data/'));
let craw = 0, cgz = 0, cbr = 0;
for (const f of content) {
  const bytes = fs.readFileSync(path.join(SITE, f));
  craw += bytes.length;
  cgz += zlib.gzipSync(bytes, { level: 9 }).length;
  cbr += brotli(bytes);
}
console.log(`  fetched during the splash: ${content.length} files, ${kb(craw)} raw, ${kb(cgz)} gzip, ` +
            `${kb(cbr)} brotli`);
// The budget counts everything a first visit needs before the lobby can be played.
console.log(`  initial download (both): ${kb(raw + craw)} raw, ${kb(gz + cgz)} gzip (goal <= 300 KB gzip), ` +
            `${kb(br + cbr)} brotli`);

// The pages measured: the triangle, the game as built, and the game with a 1,000-stage list where
// the build made that variant.
const pages = [
  { name: 'triangle', root: path.join(BENCH_SITE, 'triangle'), program: 'triangle.wasm' },
  { name: 'game', root: SITE, program: 'gridglow.wasm', game: true },
  { name: 'game, 1000 stages', root: path.join(BENCH_SITE, 'stages-1000'), program: 'gridglow.wasm', game: true },
  // Other builds of the game to set beside this one (a change's before and after), as
  // GRIDGLOW_BENCH_ALSO="name=site-folder,name=site-folder".
  ...(process.env.GRIDGLOW_BENCH_ALSO || '').split(',').filter(Boolean).map((item) => {
    const [name, root] = item.split('=');
    return { name, root: path.resolve(root), program: 'gridglow.wasm', game: true };
  }),
].filter((p) => fs.existsSync(path.join(p.root, p.program)));
if (!pages.some((p) => p.name === 'triangle')) {
  console.log('first frame: skipped (no triangle page in ' + BENCH_SITE + '; the web preset builds it)');
  process.exit(0);
}

const MARKS = ['gridglow-runtime-ready', 'gridglow-main', 'gridglow-context', 'gridglow-app',
  'gridglow-renderer', 'gridglow-loop', 'gridglow-frame-start',
  'gridglow-first-frame', 'gridglow-game-ready'];

// One first visit (a fresh context: nothing cached, no service worker yet): the page's marks.
async function load(browser, p, throttle = 1) {
  const context = await newPhoneContext(browser);
  try {
    const page = await context.newPage();
    if (throttle > 1) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    }
    await page.goto(p.server.url);
    const last = p.game ? 'gridglow-game-ready' : 'gridglow-first-frame';
    await page.waitForFunction((m) => performance.getEntriesByName(m).length > 0, last,
      { timeout: 60000 });
    if (p.game) await page.waitForFunction(() => performance.getEntriesByName('gridglow-first-frame').length > 0);
    return await page.evaluate((names) => Object.fromEntries(names.map((n) => {
      const e = performance.getEntriesByName(n)[0];
      return [n, e ? e.startTime : NaN];
    })), MARKS);
  } finally {
    await context.close();
  }
}

// Every page once per round, the order turning each round, so that a drift of the machine
// weighs on all of them alike; the first round warms up the browser's GPU process and is dropped.
async function rounds(browser, count, throttle) {
  const got = new Map(pages.map((p) => [p.name, []]));
  for (let r = 0; r <= count; ++r) {
    for (let k = 0; k < pages.length; ++k) {
      const p = pages[(r + k) % pages.length];
      const marks = await load(browser, p, throttle);
      if (r > 0) got.get(p.name).push(marks);
    }
  }
  return got;
}
const of = (runs, mark) => runs.map((m) => m[mark]);
// The median of each round's figure over the triangle's first frame in the same round: the
// machine's drift (other work on it) cancels out of a ratio better than out of two medians.
const paired = (xs, tris) => (median(xs.map((x, r) => x / tris[r]))).toFixed(2) + ' x';

for (const p of pages) p.server = await startServer({ root: p.root, program: p.program });
const browser = await launchBrowser();
try {
  const fast = await rounds(browser, RUNS, 1);
  const tris = of(fast.get('triangle'), 'gridglow-first-frame');
  console.log(`first drawn frame after navigation (${RUNS} interleaved first visits each, loopback, ` +
              'headless SwiftShader)');
  console.log(`  triangle page: ${spread(tris)}`);
  for (const p of pages.filter((q) => q.game)) {
    const runs = fast.get(p.name);
    const first = of(runs, 'gridglow-first-frame');
    const ready = of(runs, 'gridglow-game-ready');
    console.log(`  ${p.name}: ${spread(first)} = ${paired(first, tris)} the triangle's ` +
                '(goal <= 1.3 x)');
    const step = (a, b) => ms(median(runs.map((m) => m[b] - m[a])));
    console.log(`    program and data in at ${ms(median(of(runs, 'gridglow-runtime-ready')))}; then main ` +
                `to context ${step('gridglow-main', 'gridglow-context')}, context to loop ` +
                `${step('gridglow-context', 'gridglow-loop')}, loop to first frame ` +
                `${step('gridglow-loop', 'gridglow-first-frame')}`);
    // Within context to loop: the game set up and its splash scene built (the shader programs
    // compiling meanwhile), the wait for the programs (a build without these marks prints NaN).
    console.log(`      context to splash built ${step('gridglow-context', 'gridglow-app')}, to ` +
                `programs linked ${step('gridglow-app', 'gridglow-renderer')}, to loop ` +
                `${step('gridglow-renderer', 'gridglow-loop')}`);
    // Within loop to first frame: the wait for the browser's animation frame, then the frame.
    console.log(`      loop to the frame's turn ${step('gridglow-loop', 'gridglow-frame-start')}, ` +
                `the frame itself ${step('gridglow-frame-start', 'gridglow-first-frame')}`);
    console.log(`    game scene ready (activation held): ${spread(ready)} = ` +
                `${paired(ready, tris)} the triangle's first frame (goal <= 2.5 x)`);
  }

  const slow = await rounds(browser, SLOW_RUNS, THROTTLE);
  console.log(`under ${THROTTLE} x CPU throttling (${SLOW_RUNS} interleaved first visits each)`);
  const slowTri = of(slow.get('triangle'), 'gridglow-first-frame');
  console.log(`  triangle page: first frame ${spread(slowTri)}`);
  for (const p of pages.filter((q) => q.game)) {
    const runs = slow.get(p.name);
    const first = of(runs, 'gridglow-first-frame');
    const after = runs.map((m) => m['gridglow-game-ready'] - m['gridglow-first-frame']);
    console.log(`  ${p.name}: first frame ${spread(first)} = ${paired(first, slowTri)} ` +
                `the triangle's; game scene ready ${ms(median(after))} after it, latest ` +
                `${ms(Math.max(...after))} (budget: before the splash's fade ends, ${FADE_MS} ms ` +
                `after the first frame: ${Math.max(...after) < FADE_MS ? 'within' : 'OVER'})`);
  }

  // The heap once stage 1 is built, in the shipped game: it has no test hooks to tell when its
  // scene changes, so the bench waits out the splash's fade after the game scene is ready.
  const context = await newPhoneContext(browser);
  const page = await openGame(context, pages.find((p) => p.name === 'game').server.url, { splash: true });
  await waitForMark(page, 'gridglow-game-ready');
  await page.waitForTimeout(FADE_MS);
  await frames(page, 30);
  const heap = await page.evaluate(() => ({
    inUse: Module._gridglow_heap_in_use(),
    top: Module._gridglow_heap_top(),
    memory: Module._gridglow_heap_size(),
  }));
  await context.close();
  console.log('wasm heap with stage 1 built');
  console.log(`  malloc in use ${kb(heap.inUse)}; static data + stack + heap ${kb(heap.top)}; ` +
              `wasm memory ${kb(heap.memory)} (goal <= 32 MB)`);
} finally {
  await browser.close();
  for (const p of pages) await p.server?.stop();
}
