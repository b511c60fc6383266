// A player's first two stages on a phone, by touch only: the lobby, stage 1 to its clear
// screen, the next button, and stage 2 to its clear.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  newPhoneContext, openGame, playToClear, serveGameForTests, snapshot, tap, waitFor,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

async function tapControl(page, name) {
  const s = await waitFor(page, name + ' to be tappable', (v) => v.interface?.controls?.[name]?.tappable);
  await tap(page, s.interface.controls[name].px, { touch: true });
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
