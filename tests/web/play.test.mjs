// Playing in the browser: the board of stage 1 is drawn where the game says its cells are, and a
// swipe by mouse or by finger slides the runner the way it was dragged and draws its line.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  colorDistance, frames, glowsAs, hexColor, hsv, newPhoneContext, openGame, readCanvas,
  serveGameForTests, snapshot, swipe, swipeVector, tap, waitForRest, waitForState,
} from './harness.mjs';

const SCENE = JSON.parse(fs.readFileSync(path.resolve(
  path.dirname(new URL(import.meta.url).pathname), '../../assets/scenes/game.json'), 'utf8'));
const FLOOR = hexColor(SCENE.floorColor);
const BACKGROUNDS = SCENE.BG_Color.map(hexColor);

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

function near(pixel, colours, tolerance) {
  return colours.some((c) => colorDistance(pixel, c) <= tolerance);
}

// Starts play as a player does: a tap on the lobby, then the selection pulse.
async function startPlay(page, touch) {
  await frames(page, 10);
  const s = await snapshot(page);
  await tap(page, [s.screen[0] / 2, s.screen[1] / 2], { touch });
  await waitForState(page, 'PLAY');
  await frames(page, 20);
  return snapshot(page);
}

function cellAt(s, x, y) {
  return s.cells.find((c) => c.cell[0] === x && c.cell[1] === y);
}

test('the board of stage 1 is drawn at the cells\' screen positions', async () => {
  const context = await newPhoneContext(browser);
  const page = await openGame(context, server.url);
  let s = await startPlay(page, true);
  // The swipe hint's hand presses on the runner, then slides away: read the picture while it
  // is away from the power cell.
  // Away from the power cell it may lie over a plain cell: the one or two it covers while the
  // picture is read (where it is just before and just after) are left out of the floor check.
  const power = s.cells.find((c) => c.kind === 'POWER').px;
  let canvas = null;
  const handAt = [];
  for (let tries = 0; tries < 60 && !canvas; ++tries) {
    const hand = (await snapshot(page)).interface.hint?.hand;
    if (!hand || Math.hypot(hand[0] - power[0], hand[1] - power[1]) > 150) {
      canvas = await readCanvas(page);
      const after = (await snapshot(page)).interface.hint?.hand;
      handAt.push(...[hand, after].filter(Boolean));
    } else {
      await frames(page, 3);
    }
  }
  assert.ok(canvas, 'the hint\'s hand left the power cell at some moment');
  // The hand is smaller than a cell: it covers a cell's centre only from within about half a cell.
  const step = Math.hypot(...[0, 1].map((i) => cellAt(s, 1, 0).px[i] - cellAt(s, 0, 0).px[i]));
  const underHand = (px) => handAt.some((h) => Math.hypot(h[0] - px[0], h[1] - px[1]) < 0.6 * step);
  let covered = 0;
  s = await snapshot(page);
  assert.equal(s.currentStageNum, 1);
  const [cols, rows] = s.mapSize;
  assert.equal(s.cells.length, cols * rows);

  const runner = s.runners[0];
  const colour = runner && hexColor(SCENE.playerColors[cellAt(s, ...runner.cell).colorNum]);
  for (const cell of s.cells) {
    const px = canvas.rgba(...cell.px);
    const where = `cell ${cell.cell} (${cell.kind}) at ${cell.px.map(Math.round)}: ${px}`;
    assert.ok(cell.px[0] > 0 && cell.px[0] < canvas.width && cell.px[1] > 0 &&
              cell.px[1] < canvas.height, where + ' is on screen');
    if (cell.kind === 'DEFAULT' && underHand(cell.px)) {
      ++covered;
    } else if (cell.kind === 'DEFAULT') {
      assert.ok(colorDistance(px, FLOOR) <= 16, where + ' shows the floor colour');
    } else if (cell.kind === 'POWER') {
      assert.ok(glowsAs(px, colour), where + ` shows its runner in ${colour}`);
    } else {
      assert.ok(colorDistance(px, FLOOR) > 40, where + ' shows its model, not bare floor');
    }
  }
  assert.ok(covered <= 2, `${covered} plain cells lay under the hint's hand`);
  // One cell beyond the first and last column the background shows: the board ends there.
  for (let y = 0; y < rows; ++y) {
    const first = cellAt(s, 0, y).px, last = cellAt(s, cols - 1, y).px;
    const step = (last[0] - first[0]) / (cols - 1);
    for (const x of [first[0] - step, last[0] + step]) {
      const px = canvas.rgba(x, first[1]);
      assert.ok(near(px, BACKGROUNDS, 16), `row ${y} beyond the board at x ${Math.round(x)}: ${px}`);
    }
  }
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a swipe moves the runner the way it was dragged and draws its line', async () => {
  // From the power cell of stage 1: a mouse drag to the left, a finger drag downward.
  const cases = [
    { input: 'mouse', touch: false, dir: 'LEFT' },
    { input: 'touch', touch: true, dir: 'DOWN' },
  ];
  for (const c of cases) {
    const context = await newPhoneContext(browser, { touch: c.touch });
    const page = await openGame(context, server.url);
    let s = await startPlay(page, c.touch);
    const start = s.runners[0];
    const colour = hexColor(SCENE.lineColors[cellAt(s, ...start.cell).colorNum]);
    const [dx, dy] = swipeVector(c.dir, 220);
    // The line's height above the floor, along the way the runner will go.
    const lineY = start.linePx[0][1] - start.px[1];
    const beforeCanvas = await readCanvas(page);
    // The swipe hint's white hand and line lie along the runner's first way until the first
    // swipe, blending with the floor; where that way is the one swiped, or the pair is pale, the
    // picture before the swipe is not checked for an earlier glow.
    const hinted = (await snapshot(page)).interface.hint?.direction === c.dir;
    const pale = hsv(colour)[1] < 0.2 || hinted;

    const from = [s.screen[0] / 2, s.screen[1] / 2];
    await swipe(page, from, [from[0] + dx, from[1] + dy], { touch: c.touch });
    s = await waitForRest(page);
    await frames(page, 20);
    const end = s.runners[0];
    assert.notDeepEqual(end.cell, start.cell, `${c.input}: the runner moved`);
    const moved = [end.px[0] - start.px[0], end.px[1] - start.px[1]];
    assert.ok(moved[0] * dx + moved[1] * dy > 0.9 * Math.hypot(...moved) * Math.hypot(dx, dy),
      `${c.input}: dragged ${c.dir}, the runner went ${moved.map(Math.round)} on screen`);

    const canvas = await readCanvas(page);
    const a = end.linePx[0], b = end.linePx[end.linePx.length - 1];
    assert.ok(Math.hypot(b[0] - a[0], b[1] - a[1]) > 0.8 * Math.hypot(...moved),
      `${c.input}: the line reaches the runner`);
    // Across the line at three points on the way: its glowing core washes out to white, its
    // edges keep the pair's hue. Before the swipe nothing there glowed in that colour.
    const across = [-moved[1] / Math.hypot(...moved), moved[0] / Math.hypot(...moved)];
    const profile = (img, x, y) => {
      const out = [];
      for (let o = -36; o <= 36; o += 4) out.push(img.rgba(x + across[0] * o, y + across[1] * o));
      return out;
    };
    for (const t of [0.3, 0.5, 0.7]) {
      const x = start.px[0] + moved[0] * t, y = start.px[1] + lineY + moved[1] * t;
      const where = `${c.input}: across ${Math.round(x)},${Math.round(y)} on the way`;
      const was = profile(beforeCanvas, x, y), now = profile(canvas, x, y);
      if (!pale) assert.ok(!was.some((p) => glowsAs(p, colour)), `${where} glowed already: ${was.join(' ')}`);
      assert.ok(now.some((p) => glowsAs(p, colour)), `${where} shows no line in ${colour}: ${now.join(' ')}`);
      assert.ok(hsv(canvas.rgba(x, y))[2] > 0.85, `${where}: the line's core is bright`);
    }
    assert.deepEqual(page.problems, []);
    await context.close();
  }
});
