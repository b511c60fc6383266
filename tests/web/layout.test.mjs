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
