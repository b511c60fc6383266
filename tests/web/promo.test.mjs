// The cross-promotion button in the browser: its clip is fetched only when it first plays (not
// part of the page's download), plays in the button (its pixels move), and a tap opens the store
// page of the entry that plays; a clip played once plays again offline, and one that cannot be
// fetched leaves the button plain, said once.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import {
  SITE, frames, newPhoneContext, openGame, readCanvas, serveGameForTests, snapshot, startServer, tap,
  waitFor, waitForFirstFrame, waitForScene,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const LIST = JSON.parse(fs.readFileSync(path.join(ROOT, 'assets/promo/VideoList.json'), 'utf8')).list;

// The button's picture: a square of the canvas around its centre, as one list of bytes.
async function buttonPixels(page, [cx, cy]) {
  const canvas = await readCanvas(page);
  const out = [];
  for (let y = cy - 40; y <= cy + 40; y += 4)
    for (let x = cx - 40; x <= cx + 40; x += 4) out.push(...canvas.rgba(x, y).slice(0, 3));
  return out;
}

test('the clips are not in the download the page starts with', () => {
  const worker = fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8');
  const precached = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]);
  assert.ok(precached.length > 0 && !precached.some((f) => /\.webm$/.test(f)),
    'the offline copy does not fetch the clips at install');
  for (const f of ['gridglow.wasm', 'gridglow.js']) {
    const bytes = fs.readFileSync(path.join(SITE, f));
    assert.equal(bytes.indexOf(Buffer.from([0x1a, 0x45, 0xdf, 0xa3])), -1, `no WebM inside ${f}`);
  }
  for (const e of LIST) assert.ok(fs.existsSync(path.join(SITE, e.videoClip)), e.videoClip + ' beside the page');
});

test('the lobby\'s button plays its clip and a tap opens that entry\'s store page', async () => {
  const context = await newPhoneContext(browser);
  // The store pages are outside this machine: answer them here, and count the clip downloads.
  await context.route(/^https:\/\/(apps\.apple\.com|play\.google\.com)\//, (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<title>store</title>' }));
  const clipRequests = [];
  context.on('request', (r) => { if (r.url().endsWith('.webm')) clipRequests.push(r.url()); });
  const page = await openGame(context, server.url);
  const s = await waitFor(page, 'the promotion button in the lobby',
    (v) => v.state === 'LOBBY' && v.interface?.controls?.promoButton?.tappable);
  const at = s.interface.controls.promoButton.px.map(Math.round);

  // Pixels in the button's area change while the clip plays.
  await page.waitForFunction(() => (Module.gridglowClips || []).some((c) => c && c.element.readyState >= 2 &&
    c.element.currentTime > 0), null, { timeout: 20000 });
  await frames(page, 5); // the next frames copy the element's picture into the texture
  const first = await buttonPixels(page, at);
  // Over the clip's loop (about 3 s) the picture moves; a busy machine may stall it a little.
  let changed = 0;
  for (let k = 0; k < 8 && changed <= first.length / 20; ++k) {
    await page.waitForTimeout(600);
    await frames(page, 3);
    const later = await buttonPixels(page, at);
    changed = Math.max(changed, first.filter((v, i) => Math.abs(v - later[i]) > 24).length);
  }
  assert.ok(changed > first.length / 20, `the picture moves (${changed} of ${first.length} values changed)`);
  const white = first.filter((v) => v > 245).length;
  assert.ok(white < first.length / 2, 'the button shows the clip, not its blank white');

  // The clip playing names the entry; the browser is not Android, so its iOS link opens.
  const playing = await page.evaluate(() => Module.gridglowClips.filter((c) => c).map((c) => c.url));
  assert.equal(playing.length, 1, 'one clip element is open');
  const entry = LIST.findIndex((e) => playing[0].endsWith(e.videoClip));
  assert.ok(entry >= 0, 'the clip is one of the list\'s: ' + playing[0]);
  assert.deepEqual(clipRequests.map((u) => new URL(u).pathname.replace(/^\//, '')).filter((v, i, a) => a.indexOf(v) === i),
    [LIST[entry].videoClip], 'only the clip drawn was fetched');
  const muted = await page.evaluate(() => Module.gridglowClips.filter((c) => c).every((c) => c.element.muted && c.element.loop));
  assert.ok(muted, 'muted and looping');

  const popup = context.waitForEvent('page', { timeout: 10000 });
  await tap(page, at, { touch: true });
  const store = await popup;
  await store.waitForLoadState();
  assert.equal(store.url(), LIST[entry].iosUrl);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The clip the button drew, once its element plays.
async function playingClip(page) {
  const s = await waitFor(page, 'a drawn entry', (v) => v.interface?.promo?.pictures);
  const want = LIST[s.interface.promo.entry].videoClip;
  await page.waitForFunction((w) => (Module.gridglowClips || []).some((c) => c && c.url.endsWith(w) &&
    c.element.readyState >= 2 && c.element.currentTime > 0), want, { timeout: 20000 });
  return want;
}

// The application loses focus and gains it again: the button draws anew.
async function refocus(page) {
  await page.evaluate(() => {
    window.dispatchEvent(new Event('blur'));
    window.dispatchEvent(new Event('focus'));
  });
  await frames(page, 3);
}

// The clips the page's worker keeps, by path.
async function keptClips(page) {
  return page.evaluate(async () => {
    const out = [];
    for (const k of await caches.keys())
      if (k.startsWith('gridglow-clips-'))
        for (const r of await (await caches.open(k)).keys()) out.push(new URL(r.url).pathname.slice(1));
    return out.sort();
  });
}

test('a clip played once plays again offline on a later visit', async () => {
  const context = await newPhoneContext(browser);
  const page = await openGame(context, server.url);
  await waitFor(page, 'the lobby', (v) => v.state === 'LOBBY');
  // Every clip of the list plays once (a new draw on each regained focus) and so is kept.
  const played = new Set();
  for (let k = 0; k < 60 && played.size < LIST.length; ++k) {
    played.add(await playingClip(page));
    await refocus(page);
  }
  const all = LIST.map((e) => e.videoClip).sort();
  assert.deepEqual([...played].sort(), all, 'each clip played');
  const end = Date.now() + 20000;
  while ((await keptClips(page)).length < all.length && Date.now() < end) await page.waitForTimeout(200);
  assert.deepEqual(await keptClips(page), all, 'the worker keeps each clip once it was fetched');

  await context.setOffline(true);
  await page.reload();
  await waitForFirstFrame(page);
  await waitForScene(page, 'Game');
  for (let k = 0; k < 3; ++k) {
    const clip = await playingClip(page);
    const s = await snapshot(page);
    assert.ok(s.interface.promo.pictures && !s.interface.promo.failed, `${clip} plays offline`);
    await refocus(page);
  }
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a clip that cannot be fetched leaves the button plain, said once, and is not asked again', async () => {
  // A copy of the site without its clips.
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'gridglow-noclips-'));
  fs.cpSync(SITE, tmp, { recursive: true, filter: (f) => !f.includes(`${path.sep}.cmake`) });
  fs.rmSync(path.join(tmp, 'promo', 'clips'), { recursive: true, force: true });
  const bare = await startServer({ root: tmp });
  try {
    const context = await newPhoneContext(browser);
    const asked = {};
    context.on('request', (r) => {
      const m = new URL(r.url()).pathname.match(/promo\/clips\/[^/]+\.webm$/);
      if (m) asked[m[0]] = (asked[m[0]] || 0) + 1;
    });
    const lines = [];
    context.on('console', (m) => lines.push(m.text()));
    const page = await openGame(context, bare.url);
    let s = await waitFor(page, 'the button to give up on its clip',
      (v) => v.interface?.promo?.failed && !v.interface.promo.pictures);
    // Draws again on regained focus: a clip already refused is not fetched again.
    for (let k = 0; k < 6; ++k) {
      await refocus(page);
      s = await waitFor(page, 'the button plain again', (v) => v.interface.promo.failed && !v.interface.promo.pictures);
    }
    await page.waitForTimeout(1000);
    await frames(page, 30);
    s = await snapshot(page);
    assert.ok(s.interface.promo.failed && !s.interface.promo.pictures, 'the button stays plain');
    assert.deepEqual(page.problems, [], 'nothing else went wrong');
    const refused = lines.filter((t) => /^video: promo\/clips\//.test(t));
    const clips = Object.keys(asked);
    assert.ok(clips.length >= 1);
    for (const clip of clips) {
      // The page asks once; the worker passes that one request on.
      assert.ok(asked[clip] <= 2, `${clip} asked for ${asked[clip]} times`);
      assert.equal(refused.filter((p) => p.includes(clip)).length, 1, `one line for ${clip}`);
    }
    await context.close();
  } finally {
    await bare.stop();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
});
