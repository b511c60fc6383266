// Preferences in the browser's storage: a stage cleared by swipes (with its haptic pulses) is
// remembered across a reload and a closed tab, and a damaged store is kept aside while the game
// starts afresh.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  frames, newPhoneContext, openGame, serveGameForTests, snapshot, solveStage, swipe, swipeVector,
  tap, waitForFirstFrame, waitForRest, waitForState, waitForScene,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

function storedInts(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('gridglow.prefs') || '{}').ints || {});
}

function powerCell(s) {
  const c = s.cells.find((cell) => cell.kind === 'POWER' && cell.num === 0);
  return c.cell;
}

test('a cleared stage survives a reload and a closed tab', async () => {
  const context = await newPhoneContext(browser);
  // Every vibration the game asks for, in milliseconds.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };
  });
  let page = await openGame(context, server.url);
  await frames(page, 10);
  let s = await snapshot(page);
  assert.equal(s.currentStageNum, 1, 'a new player starts on stage 1');
  const stage1 = solveStage(1);
  assert.deepEqual(powerCell(s), stage1.power, 'the game built the record the stage tool solved');

  // Play it as a finger would: a tap to start, then the solver's swipes.
  const centre = [s.screen[0] / 2, s.screen[1] / 2];
  await tap(page, centre, { touch: true });
  await waitForState(page, 'PLAY');
  for (const dir of stage1.swipes) {
    const [dx, dy] = swipeVector(dir, 200);
    await swipe(page, centre, [centre[0] + dx, centre[1] + dy], { touch: true });
    await waitForRest(page);
  }
  await waitForState(page, 'CLEAR');
  // A 20 ms success pulse at every arrival, then the building's 10 ms selection pulse and a
  // 35 ms medium pulse per row of the clear wave.
  const pulses = await page.evaluate(() => window.vibrations);
  const arrivals = stage1.swipes.map(() => 20);
  assert.deepEqual(pulses.slice(0, arrivals.length), arrivals, `pulses ${pulses}`);
  assert.deepEqual(pulses.filter((ms) => ms === 20), arrivals, `pulses ${pulses}`);
  assert.ok(pulses.includes(10) && pulses.includes(35), `pulses ${pulses}`);
  assert.deepEqual(pulses.filter((ms) => ![10, 20, 35].includes(ms)), [], `pulses ${pulses}`);
  assert.equal((await storedInts(page)).CurrentStageNum, 2, 'the clear was written at once');

  await page.reload();
  await waitForFirstFrame(page);
  await waitForScene(page, 'Game');
  s = await snapshot(page);
  assert.equal(s.currentStageNum, 2);
  assert.deepEqual(powerCell(s), solveStage(2).power, 'the board of stage 2 was built');

  await page.close();
  page = await openGame(context, server.url);
  await frames(page, 10);
  assert.equal((await snapshot(page)).currentStageNum, 2, 'a closed tab lost nothing');
  assert.deepEqual(page.problems, []);
  const persisted = await page.evaluate(() => Module.storagePersisted);
  assert.equal(typeof persisted, 'boolean', 'persistent storage was asked for');
  await context.close();
});

test('a damaged store is kept aside and the game starts from the defaults', async () => {
  const context = await newPhoneContext(browser);
  const page = await openGame(context, server.url);
  await page.evaluate(() => localStorage.setItem('gridglow.prefs', '{"version":1,"ints":'));
  await page.reload();
  await waitForFirstFrame(page);
  await waitForScene(page, 'Game');
  const s = await snapshot(page);
  assert.equal(s.currentStageNum, 1);
  assert.equal(await page.evaluate(() => localStorage.getItem('gridglow.prefs.damaged')),
    '{"version":1,"ints":');
  assert.equal(page.problems.length, 1, page.problems.join('\n'));
  assert.match(page.problems[0], /damaged/);
  await context.close();
});
