// A player's first two stages on a phone, by touch only: the lobby, stage 1 to its clear
// screen, the next button, and stage 2 to its clear.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  frames, newPhoneContext, openGame, serveGameForTests, snapshot, solveStage, swipe, swipeVector,
  tap, waitForRest, waitForState,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

async function waitFor(page, what, check, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const s = await snapshot(page);
    if (check(s)) return s;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await frames(page, 5);
  }
}

async function tapControl(page, name) {
  const s = await waitFor(page, name + ' to be tappable', (v) => v.interface?.controls?.[name]?.tappable);
  await tap(page, s.interface.controls[name].px, { touch: true });
}

// Plays the open stage to its clear with the solver's swipes, by finger.
async function playToClear(page, stage) {
  await waitForState(page, 'PLAY');
  const { swipes } = solveStage(stage);
  for (const dir of swipes) {
    const s = await waitForRest(page);
    if (s.state !== 'PLAY') break;
    const from = [s.screen[0] / 2, s.screen[1] / 2];
    const d = swipeVector(dir, s.screen[1] * 0.12);
    await swipe(page, from, [from[0] + d[0], from[1] + d[1]], { touch: true });
  }
  await waitForState(page, 'CLEAR');
}

test('stage 1 from the lobby to its clear screen, then stage 2, all by touch', async () => {
  const context = await newPhoneContext(browser);
  const page = await openGame(context, server.url);
  let s = await waitFor(page, 'the lobby', (v) => v.state === 'LOBBY' && v.interface?.controls?.lobby?.tappable);
  assert.equal(s.interface.labels.stage, 'Stage 1');
  await tapControl(page, 'lobby');
  await playToClear(page, 1);
  await tapControl(page, 'nextButton');
  s = await waitFor(page, 'stage 2 in play', (v) => v.boardStage === 2 && v.state === 'PLAY');
  assert.equal(s.interface.labels.stage, 'Stage 2');
  await playToClear(page, 2);
  s = await snapshot(page);
  assert.equal(s.connected, s.winCount);
  const stored = await page.evaluate(() => ({ ...localStorage }));
  assert.match(JSON.stringify(stored), /StageNum/, 'progress is stored in the browser');
  assert.deepEqual(page.problems, []);
  await context.close();
});
