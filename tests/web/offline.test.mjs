// Installable and offline: the manifest and its icons, the service worker's versioned cache (each
// file downloaded once), a reload with the network gone, and a new build replacing the cached one.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  SITE, launchBrowser, newPhoneContext, openGame, snapshot, startServer, waitForFirstFrame, waitForScene,
} from './harness.mjs';

const WEB_SRC = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../web');

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// Width and height from a PNG's header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('ascii'), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// A loopback proxy in front of the dev server that counts the requests reaching it, per path.
async function countingProxy(target) {
  const counts = {};
  const proxy = http.createServer((req, res) => {
    const at = new URL(req.url, target);
    counts[at.pathname] = (counts[at.pathname] || 0) + 1;
    const up = http.request(at, { method: req.method, headers: req.headers }, (answer) => {
      res.writeHead(answer.statusCode, answer.headers);
      answer.pipe(res);
    });
    up.on('error', () => res.destroy());
    req.pipe(up);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    counts,
    stop: () => new Promise((resolve) => {
      proxy.closeAllConnections();
      proxy.close(resolve);
    }),
  };
}

// The files the worker keeps, as the site's paths ('./' is the page at the folder).
function precached(site) {
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  return JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]).map((f) => '/' + f.replace(/^\.\//, ''));
}

async function activeWorker(page) {
  return page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    // Wait until the worker controls the page (it claims it on activation).
    if (!navigator.serviceWorker.controller) {
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    }
    return { scope: reg.scope, caches: await caches.keys() };
  });
}

test('the manifest makes an installable portrait app with its icons', async () => {
  const server = await startServer();
  try {
    const context = await newPhoneContext(browser);
    const page = await openGame(context, server.url);
    const href = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
    const res = await page.request.get(href);
    assert.equal(res.headers()['content-type'], 'application/manifest+json');
    const m = await res.json();
    assert.equal(m.display, 'standalone');
    assert.equal(m.orientation, 'portrait');
    assert.ok(m.name && m.short_name && m.start_url);
    const sizes = new Set();
    for (const icon of m.icons) {
      const bytes = await (await page.request.get(new URL(icon.src, href).href)).body();
      const [w, h] = pngSize(bytes);
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
      sizes.add(icon.sizes);
    }
    assert.ok(sizes.has('192x192') && sizes.has('512x512'), 'the sizes an install needs');
    await context.close();
  } finally {
    await server.stop();
  }
});

test('a first visit downloads each file once, the worker keeps them and the game starts again offline', async () => {
  const version = JSON.parse(fs.readFileSync(path.join(SITE, 'version.json'), 'utf8')).version;
  const server = await startServer();
  const proxy = await countingProxy(server.url);
  try {
    const context = await newPhoneContext(browser);
    const page = await openGame(context, proxy.url);
    const sw = await activeWorker(page);
    // Beside the build's copy, only this build's kept promotion clips.
    assert.deepEqual(sw.caches.filter((k) => k !== 'gridglow-clips-' + version), ['gridglow-' + version]);
    // The game scene's data files, fetched by the game and not preloaded, are kept as well.
    const data = Object.keys(JSON.parse(fs.readFileSync(path.join(SITE, 'version.json'), 'utf8')).files)
      .filter((f) => f.startsWith('data/'));
    assert.ok(data.includes('data/stages.bin') && data.includes('data/fonts/ui_atlas.r8'), data.join());
    const kept = await page.evaluate(async ([files, name]) => {
      const cache = await caches.open(name);
      return Promise.all(files.map(async (f) => !!(await cache.match(f))));
    }, [data, 'gridglow-' + version]);
    assert.deepEqual(kept, data.map(() => true));
    // The worker's install took what the page had downloaded: nothing reached the server twice.
    const files = precached(SITE);
    const twice = files.filter((f) => (proxy.counts[f] || 0) > 1).map((f) => `${f} ${proxy.counts[f]}x`);
    assert.deepEqual(twice, [], 'downloaded more than once');
    for (const f of ['/gridglow.wasm', '/data/stages.bin', '/data/fonts/ui_atlas.r8']) {
      assert.equal(proxy.counts[f], 1, f);
    }
    assert.equal((proxy.counts['/'] || 0) + (proxy.counts['/index.html'] || 0), 1, 'the page, once');

    await context.setOffline(true);
    await page.reload();
    await waitForFirstFrame(page);
    await waitForScene(page, 'Game');
    const s = await snapshot(page);
    assert.equal(s.mapSize.length, 2, 'the board was built from the cached data');
    assert.deepEqual(page.problems, []);
    await context.close();
  } finally {
    await proxy.stop();
    await server.stop();
  }
});

test('a new build replaces the cached one, downloading only what changed', async () => {
  // A copy of the site, so that a second build can be laid out over it.
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'gridglow-sw-'));
  const site = path.join(tmp, 'site');
  const src = path.join(tmp, 'src');
  fs.cpSync(SITE, site, { recursive: true, filter: (f) => !f.includes(`${path.sep}.cmake`) });
  fs.cpSync(WEB_SRC, src, { recursive: true });
  const server = await startServer({ root: site });
  const proxy = await countingProxy(server.url);
  try {
    const context = await newPhoneContext(browser);
    const page = await openGame(context, proxy.url);
    const first = (await activeWorker(page)).caches;

    fs.appendFileSync(path.join(src, 'index.html'), '<!-- second build -->\n');
    execFileSync(process.execPath, [path.join(src, 'build-site.mjs'), '--src', src, '--out', site]);
    const version = JSON.parse(fs.readFileSync(path.join(site, 'version.json'), 'utf8')).version;
    assert.notDeepEqual(first, ['gridglow-' + version], 'the second build has a new stamp');
    for (const k of Object.keys(proxy.counts)) delete proxy.counts[k];

    // The next visit finds the new worker; it takes over and the page reloads onto it.
    const reloaded = page.waitForEvent('load', { timeout: 30000 });
    await page.reload();
    await reloaded;
    await page.waitForFunction(async (stamp) => {
      const keys = (await caches.keys()).filter((k) => k !== 'gridglow-clips-' + stamp);
      return keys.length === 1 && keys[0] === 'gridglow-' + stamp;
    }, version, { timeout: 30000 });
    await page.waitForFunction(() => new XMLSerializer().serializeToString(document).includes('second build'),
      null, { timeout: 30000 });
    await waitForFirstFrame(page);
    // The browser's copy of the old page failed its check and the new one was fetched; the
    // files that did not change were taken from the browser's copies.
    const kept = await page.evaluate(async (name) =>
      (await (await caches.open(name)).match('index.html')).text(), 'gridglow-' + version);
    assert.ok(kept.includes('second build'), 'the worker keeps the new page');
    const again = precached(site).filter((f) => proxy.counts[f] && f !== '/' && f !== '/index.html');
    assert.deepEqual(again, [], 'unchanged files downloaded again');
    assert.deepEqual(page.problems, []);
    await context.close();
  } finally {
    await proxy.stop();
    await server.stop();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
});
