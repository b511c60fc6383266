// The splash in the browser: the publisher's mark fades in over the page's colour, then the game
// scene takes over and shows the lobby; a hidden page stops the game's clock.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  frames, newPhoneContext, openGame, serveGameForTests, snapshot, waitForScene,
  waitForState, whiteShare,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

// Makes the page hidden or visible as the browser does when the tab goes to the background.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('the splash shows the mark, then the lobby', async () => {
  const context = await newPhoneContext(browser);
  const page = await openGame(context, server.url, { splash: true });
  const first = await snapshot(page);
  assert.equal(first.scene, 'Splash');
  assert.equal(first.state, undefined, 'no game state during the splash');
  assert.ok(await whiteShare(page) < 0.01, 'the mark starts invisible');
  // Fully shown between 1 s and 2 s after start-up.
  let most = 0;
  const end = Date.now() + 2500;
  while (Date.now() < end && (await snapshot(page)).scene === 'Splash') {
    most = Math.max(most, await whiteShare(page));
    await frames(page, 6);
  }
  assert.ok(most > 0.05, `the mark was drawn (white share ${most})`);
  await waitForScene(page, 'Game');
  await waitForState(page, 'LOBBY');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a hidden page holds the splash: its clock stands still until the page shows again', async () => {
  const context = await newPhoneContext(browser);
  const page = await openGame(context, server.url, { splash: true });
  await frames(page, 20);
  await setHidden(page, true);
  await page.waitForTimeout(4000);
  await frames(page, 5);
  assert.equal((await snapshot(page)).scene, 'Splash', 'no game time passed while hidden');
  await setHidden(page, false);
  await waitForScene(page, 'Game');
  await waitForState(page, 'LOBBY');
  assert.deepEqual(page.problems, []);
  await context.close();
});
