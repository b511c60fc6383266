// Figures of the web build: download size (raw and gzip), navigation to the first drawn frame
// in headless Chromium on loopback, and the wasm heap once stage 1 is built. Prints, never fails
// on a figure; goals are shown beside each one.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { SITE, launchBrowser, newPhoneContext, openGame, startServer, frames } from './harness.mjs';

const RUNS = Number(process.env.GRIDGLOW_BENCH_RUNS || 7);
const KB = 1024;

function kb(n) {
  return (n / KB).toFixed(1) + ' KB';
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

// What a first visit downloads before the first frame.
const initial = ['index.html', 'gridglow.js', 'gridglow.wasm', 'gridglow.data'];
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
console.log(`  initial download: ${kb(raw)} raw, ${kb(gz)} gzip (goal <= 350 KB gzip), ${kb(br)} brotli`);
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

const server = await startServer();
const browser = await launchBrowser();
try {
  const firstFrame = [], ready = [], gameReady = [], splashGap = [];
  let heap = null;
  for (let i = 0; i < RUNS; ++i) {
    // A fresh context each time: a first visit, nothing cached, no service worker yet.
    const context = await newPhoneContext(browser);
    // Every animation frame's time, for the longest wait between two while the splash shows.
    await context.addInitScript(() => {
      window.benchFrames = [];
      const step = (t) => { window.benchFrames.push(t); requestAnimationFrame(step); };
      requestAnimationFrame(step);
    });
    const page = await openGame(context, server.url);
    splashGap.push(await page.evaluate(() => {
      const from = performance.getEntriesByName('gridglow-first-frame')[0].startTime;
      const to = performance.getEntriesByName('gridglow-game-ready')[0].startTime;
      // From the frame that drew the first picture (it starts before its own mark).
      const first = Math.max(0, window.benchFrames.findLastIndex((v) => v <= from));
      const t = window.benchFrames.slice(first).filter((v) => v <= to + 20);
      return Math.max(0, ...t.slice(1).map((v, k) => v - t[k]));
    }));
    const [r, f] = await page.evaluate(() => ['gridglow-runtime-ready', 'gridglow-first-frame']
      .map((m) => performance.getEntriesByName(m)[0].startTime));
    ready.push(r);
    firstFrame.push(f);
    gameReady.push(await page.evaluate(() => performance.getEntriesByName('gridglow-game-ready')[0].startTime));
    if (i === 0) {
      await frames(page, 30);
      heap = await page.evaluate(() => ({
        inUse: Module._gridglow_heap_in_use(),
        top: Module._gridglow_heap_top(),
        memory: Module._gridglow_heap_size(),
      }));
    }
    await context.close();
  }
  const ms = (v) => v.toFixed(1) + ' ms';
  // The first load of a fresh browser also waits for its GPU process to start.
  const fresh = firstFrame.shift();
  ready.shift();
  gameReady.shift();
  splashGap.shift();
  console.log('first drawn frame after navigation (first visits, loopback, headless SwiftShader)');
  console.log(`  fresh browser: ${ms(fresh)}`);
  console.log(`  running browser, ${firstFrame.length} loads: median ${ms(median(firstFrame))}, ` +
              `min ${ms(Math.min(...firstFrame))}, max ${ms(Math.max(...firstFrame))} (goal <= 150 ms)`);
  console.log(`  of which: program and data loaded and compiled at ${ms(median(ready))}, then ` +
              `${ms(median(firstFrame.map((v, k) => v - ready[k])))} of start-up and first frame`);
  console.log(`  the splash is that first frame; the game scene's data is in at ` +
              `${ms(median(gameReady))} (median), ${ms(median(gameReady.map((v, k) => v - firstFrame[k])))} ` +
              'after it: well inside the 3 s fade');
  console.log(`  longest wait between two frames while the splash shows: median ${ms(median(splashGap))}, ` +
              `max ${ms(Math.max(...splashGap))} (the data's parse runs between two frames)`);
  console.log('wasm heap with stage 1 built');
  console.log(`  malloc in use ${kb(heap.inUse)}; static data + stack + heap ${kb(heap.top)}; ` +
              `wasm memory ${kb(heap.memory)} (goal <= 32 MB)`);
} finally {
  await browser.close();
  await server.stop();
}
