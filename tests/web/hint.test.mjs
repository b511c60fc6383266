// The swipe hint in the browser on a tall phone (390 x 844 at 3x): the hand is drawn on the
// selected runner and moves the way the stage's solution swipes first.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  frames, openGame, readCanvas, serveGameForTests, snapshot, solveStage, swipeVector, tap,
  waitForState,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

test('the hint\'s hand starts on the runner and moves the first way of the solution', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await openGame(context, server.url);
  await frames(page, 10);
  let s = await snapshot(page);
  await tap(page, [s.screen[0] / 2, s.screen[1] / 2], { touch: true });
  await waitForState(page, 'PLAY');
  s = await snapshot(page);
  const first = solveStage(s.currentStageNum).swipes[0];
  const hint = s.interface.hint;
  assert.equal(hint.direction, first);

  // The hand lies on the runner: within a cell of it on screen.
  const runner = s.runners[0].px, cellStep = Math.abs(s.cells[1].px[0] - s.cells[0].px[0]);
  const start = hint.from;
  assert.ok(Math.hypot(start[0] - runner[0], start[1] - runner[1]) < cellStep,
    `hand at ${start.map(Math.round)}, runner at ${runner.map(Math.round)}`);

  // Its icon is drawn there: white pixels of the hand over the board around its centre.
  await frames(page, 40); // the hint has faded in
  s = await snapshot(page);
  const canvas = await readCanvas(page);
  const at = s.interface.hint.hand;
  let white = 0;
  for (let dy = -40; dy <= 40; dy += 4) {
    for (let dx = -40; dx <= 40; dx += 4) {
      const [r, g, b] = canvas.rgba(at[0] + dx, at[1] + dy);
      if (r > 220 && g > 220 && b > 220) ++white;
    }
  }
  assert.ok(white > 8, `the hand's icon shows at ${at.map(Math.round)} (${white} white samples)`);

  // Over a round it travels the way to swipe and no other.
  const way = swipeVector(first, 1);
  let along = 0, across = 0;
  for (let i = 0; i < 12; ++i) {
    await frames(page, 8);
    const h = (await snapshot(page)).interface.hint.hand;
    const d = [h[0] - start[0], h[1] - start[1]];
    along = Math.max(along, d[0] * way[0] + d[1] * way[1]);
    across = Math.max(across, Math.abs(d[0] * way[1] - d[1] * way[0]));
  }
  assert.ok(along > cellStep, `the hand went ${Math.round(along)} px ${first}`);
  assert.ok(across < 2, `and ${Math.round(across)} px sideways`);
  assert.deepEqual(page.problems, []);
  await context.close();
});
