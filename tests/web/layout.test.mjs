// The interface on phone and tablet shapes in the browser, with a notch given to the page: every
// control of the lobby, the HUD and the clear screen lies inside the safe area, a tap at its
// centre reaches it, and the HUD and the clear screen's buttons stay off the board.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  colorDistance, frames, hexColor, openGame, playToClear, readCanvas, reportQuery, serveGameForTests,
  snapshot, tap, waitFor, waitForState,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

const SHOTS = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build/web-shots');

// The safe area in the game's screen pixels (origin bottom left), and a box test against it.
function safeRect(s) {
  const [top, right, bottom, left] = s.safeArea;
  return { x0: left, y0: bottom, x1: s.screen[0] - right, y1: s.screen[1] - top };
}
function inside([x, y, w, h], r) {
  return x >= r.x0 - 1 && y >= r.y0 - 1 && x + w <= r.x1 + 1 && y + h <= r.y1 + 1;
}
function overlaps([x, y, w, h], r) {
  return x < r.x1 - 1 && r.x0 < x + w - 1 && y < r.y1 - 1 && r.y0 < y + h - 1;
}
// The board's cells (their centres on screen), as a rectangle.
function boardRect(s) {
  const xs = s.cells.map((c) => c.px[0]), ys = s.cells.map((c) => c.px[1]);
  return { x0: Math.min(...xs), y0: Math.min(...ys), x1: Math.max(...xs), y1: Math.max(...ys) };
}

// The button is drawn where the snapshot says: its colour at a point just inside its box. A
// rewarded offer with no video ready is drawn faded over what lies beside it.
async function checkDrawn(page, s, name, hex, { offer = false } = {}) {
  const [x, y, w, h] = s.interface.controls[name].box;
  const canvas = await readCanvas(page);
  const px = canvas.rgba(x + w * 0.12, y + h * 0.5);
  let want = hexColor(hex);
  if (offer && !s.interface.videoOffers.ready) {
    const a = s.interface.videoOffers.unavailableAlpha, beside = canvas.rgba(x - 4, y + h * 0.5);
    want = want.map((c, i) => a * c + (1 - a) * beside[i]);
  }
  assert.ok(colorDistance(px, want) < 40, `${name} drawn at its box: ${px} vs ${want.map(Math.round)}`);
}

function checkControls(s, names, where) {
  const safe = safeRect(s), board = boardRect(s);
  for (const name of names) {
    const c = s.interface.controls[name];
    assert.ok(c && c.tappable, `${where}: ${name} is tappable at its centre`);
    assert.ok(inside(c.box, safe), `${where}: ${name} ${c.box} inside the safe area ${JSON.stringify(safe)}`);
    assert.ok(!overlaps(c.box, board), `${where}: ${name} ${c.box} clear of the board ${JSON.stringify(board)}`);
  }
}

const SHAPES = [
  { name: '390x844-notch', width: 390, height: 844, scale: 3, safe: '47,0,34,0' },
  { name: '430x932', width: 430, height: 932, scale: 2, safe: '' },
];

for (const shape of SHAPES) {
  test(`lobby, play and a clear screen fit ${shape.name}`, async () => {
    const context = await browser.newContext({
      viewport: { width: shape.width, height: shape.height },
      deviceScaleFactor: shape.scale, hasTouch: true, isMobile: true,
    });
    const page = await openGame(context, server.url,
      { query: reportQuery + (shape.safe ? '&safe-area=' + shape.safe : '') });
    let s = await waitFor(page, 'the lobby', (v) => v.state === 'LOBBY' && v.interface?.controls?.lobby?.tappable);
    const expected = shape.safe ? shape.safe.split(',').map((v) => Number(v) * shape.scale) : [0, 0, 0, 0];
    assert.deepEqual(s.safeArea, expected, 'the page hands the insets to the program in pixels');
    checkControls(s, ['settingButton'], 'lobby');
    fs.mkdirSync(SHOTS, { recursive: true });

    // The settings panel: its controls inside the safe area; a tap outside it only closes it.
    await tap(page, s.interface.controls.settingButton.px, { touch: true });
    s = await waitFor(page, 'the settings panel', (v) => v.interface.controls.settingCloseButton?.tappable);
    await frames(page, 10);
    s = await snapshot(page);
    const safe = safeRect(s);
    for (const name of ['soundSwitch', 'hapticSwitch', 'prevStageButton', 'facebookButton',
      'instagramButton', 'youtubeButton', 'settingCloseButton']) {
      const c = s.interface.controls[name];
      assert.ok(c.tappable && inside(c.box, safe), `settings: ${name} ${c.box} tappable, inside the safe area`);
    }
    assert.equal(s.interface.controls.lobby.tappable, false, 'the lobby lies under the open panel');
    await page.screenshot({ path: path.join(SHOTS, `settings-${shape.name}.png`) });
    await tap(page, [s.screen[0] / 2, s.screen[1] * 0.2], { touch: true });
    await frames(page, 30);
    s = await snapshot(page);
    assert.equal(s.interface.screens.settings, false, 'a tap outside closed the panel');
    assert.equal(s.state, 'LOBBY', 'and did not start the stage');

    await tap(page, s.interface.controls.lobby.px, { touch: true });
    s = await waitForState(page, 'PLAY');
    // The skip button slides in 5 s after the start of play.
    s = await waitFor(page, 'the skip button', (v) => v.interface.buttons.skipButton.x < 30 &&
      v.interface.controls.skipButton.tappable, 15000);
    await frames(page, 40);
    s = await snapshot(page);
    checkControls(s, ['backButton', 'restartButton', 'skipButton'], 'play');
    await checkDrawn(page, s, 'skipButton', '#FF6B6B', { offer: true });
    await page.screenshot({ path: path.join(SHOTS, `play-${shape.name}.png`) });

    await playToClear(page, 1);
    s = await waitFor(page, 'the next button', (v) => v.interface.controls.nextButton?.tappable);
    await frames(page, 40); // its bounce settles
    s = await snapshot(page);
    checkControls(s, ['nextButton'], 'clear');
    await checkDrawn(page, s, 'nextButton', '#FFB703');
    await page.screenshot({ path: path.join(SHOTS, `clear-${shape.name}.png`) });
    // The tap at the next button's centre takes the player on.
    await tap(page, s.interface.controls.nextButton.px, { touch: true });
    await waitFor(page, 'stage 2', (v) => v.boardStage === 2);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

// The banner shows from the second start of play in a run: at 390 x 844 with a notch it sits at
// the bottom of the safe area, drawn where the game says, and neither the board nor a control
// lies under it in play or on the clear screen.
test('the banner at 390x844 covers neither the board nor a control', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await openGame(context, server.url, { query: reportQuery + '&safe-area=47,0,34,0' });
  let s = await waitFor(page, 'the lobby', (v) => v.state === 'LOBBY' && v.interface?.controls?.lobby?.tappable);
  await tap(page, s.interface.controls.lobby.px, { touch: true });
  s = await waitFor(page, 'the restart button', (v) => v.state === 'PLAY' && v.interface.controls.restartButton?.tappable);
  assert.equal(s.banner, undefined, 'no banner at the first start of play');
  // Stage 1 opens the lobby again after the restart: the second touch starts play a second time.
  await tap(page, s.interface.controls.restartButton.px, { touch: true });
  s = await waitFor(page, 'the lobby again', (v) => v.state === 'LOBBY' && v.interface.controls.lobby?.tappable);
  await tap(page, s.interface.controls.lobby.px, { touch: true });
  s = await waitFor(page, 'the banner', (v) => v.state === 'PLAY' && v.banner);
  s = await waitFor(page, 'the skip button', (v) => v.interface.buttons.skipButton.x < 30 &&
    v.interface.controls.skipButton.tappable, 15000);
  await frames(page, 40);

  const fits = async (where, names) => {
    const snap = await snapshot(page);
    const [x, y, w, h] = snap.banner;
    const banner = { x0: x, y0: y, x1: x + w, y1: y + h };
    assert.ok(Math.abs(y - snap.safeArea[2]) < 2, `${where}: the banner ${snap.banner} sits on the safe area's bottom`);
    // The cells' centres, widened by half the smallest gap between neighbours: the floor's edge.
    const c = boardRect(snap);
    const gaps = snap.cells.flatMap((a) => snap.cells.map((b) => Math.hypot(a.px[0] - b.px[0], a.px[1] - b.px[1])))
      .filter((d) => d > 1);
    const half = gaps.length ? Math.min(...gaps) / 2 : 0;
    const board = { x0: c.x0 - half, y0: c.y0 - half, x1: c.x1 + half, y1: c.y1 + half };
    assert.ok(!(board.y0 < banner.y1 && board.x0 < banner.x1 && banner.x0 < board.x1),
      `${where}: the board ${JSON.stringify(board)} is clear of the banner ${snap.banner}`);
    for (const [name, c] of Object.entries(snap.interface.controls))
      if (c.shown) assert.ok(!overlaps(c.box, banner), `${where}: ${name} ${c.box} clear of the banner ${snap.banner}`);
    checkControls(snap, names, where);
    // The strip is drawn where the snapshot puts it.
    const canvas = await readCanvas(page);
    const strip = canvas.rgba(x + w * 0.1, y + h * 0.5);
    assert.ok(colorDistance(strip, [51, 56, 77]) < 40, `${where}: the strip drawn at its box: ${strip}`);
  };
  await fits('play', ['backButton', 'restartButton', 'skipButton']);
  fs.mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, 'banner-play-390x844.png') });

  await playToClear(page, 1);
  await waitFor(page, 'the next button', (v) => v.interface.controls.nextButton?.tappable);
  await frames(page, 40);
  await fits('clear', ['nextButton']);
  await page.screenshot({ path: path.join(SHOTS, 'banner-clear-390x844.png') });
  assert.deepEqual(page.problems, []);
  await context.close();
});
