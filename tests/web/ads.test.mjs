// The test ad network in the browser, by touch: the in-game skip paid by a rewarded card watched
// to its end, and the clear screen's doubled coins paid the same way.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  newPhoneContext, openGame, playToClear, serveGameForTests, snapshot, tap, waitFor, waitForState,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

async function tapControl(page, name, timeout) {
  const s = await waitFor(page, name + ' to be tappable',
    (v) => v.interface?.controls?.[name]?.tappable, timeout);
  await tap(page, s.interface.controls[name].px, { touch: true });
}

// Watches the card to the end of its 5 s countdown, then closes it.
async function watchToTheEnd(page) {
  await waitFor(page, 'the card', (v) => v.interface?.controls?.adClose?.shown);
  const s = await snapshot(page);
  const onScreen = ([x, y]) => x >= 0 && y >= 0 && x < s.screen[0] && y < s.screen[1];
  const open = Object.entries(s.interface.controls)
    .filter(([n, c]) => c.tappable && onScreen(c.px) && n !== 'adClose');
  assert.deepEqual(open, [], 'the card covers the game');
  await page.waitForTimeout(5600);
  await tapControl(page, 'adClose');
}

test('a skip watched to its end clears the stage', async () => {
  const context = await newPhoneContext(browser);
  const page = await openGame(context, server.url);
  await tapControl(page, 'lobby');
  await waitForState(page, 'PLAY');
  await page.waitForTimeout(6500); // the skip button slides in 5 s after the start of play
  await tapControl(page, 'skipButton');
  await watchToTheEnd(page);
  const s = await waitForState(page, 'CLEAR');
  assert.equal(s.stageNum, 2, 'the skipped stage counts as cleared');
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('gridglow.prefs')).ints);
  assert.equal(stored.TotalRVCount, 1);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the clear screen doubles the coins for a rewarded card watched to its end', async () => {
  const context = await newPhoneContext(browser);
  await context.addInitScript(() => {
    if (!localStorage.getItem('gridglow.prefs'))
      localStorage.setItem('gridglow.prefs',
        JSON.stringify({ version: 1, ints: { CurrentStageNum: 11, StageNum: 11 }, texts: {} }));
  });
  const page = await openGame(context, server.url);
  assert.equal((await snapshot(page)).boardStage, 11);
  await tapControl(page, 'lobby');
  await playToClear(page, 11);
  let s = await snapshot(page);
  const { total, current } = s.coin;
  assert.ok(current > 0, 'the solution crosses coins');
  await tapControl(page, 'coinClaimButton');
  await watchToTheEnd(page);
  // The coins count up for a second before they are banked.
  s = await waitFor(page, 'the doubled coins', (v) => v.coin.total === total + current);
  assert.equal(s.coin.total, total + current, 'the stage\'s coins are credited again');
  s = await waitFor(page, 'the next button', (v) => v.interface?.controls?.nextButton?.tappable);
  assert.deepEqual(page.problems, []);
  await context.close();
});
