// The cross-promotion button in the browser: its clip is fetched only when it first plays (not
// part of the page's download), plays in the button (its pixels move), and a tap opens the store
// page of the entry that plays.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  SITE, frames, newPhoneContext, openGame, readCanvas, serveGameForTests, tap, waitFor,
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
  assert.doesNotMatch(worker, /\.webm\b/, 'the offline copy does not fetch the clips');
  const data = fs.readFileSync(path.join(SITE, 'gridglow.data'));
  assert.equal(data.indexOf(Buffer.from([0x1a, 0x45, 0xdf, 0xa3])), -1, 'no WebM inside the data package');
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
  const playing = await page.evaluate(() => Module.gridglowClips.filter((c) => c).map((c) => c.element.src));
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
