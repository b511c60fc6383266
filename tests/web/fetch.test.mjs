// The game scene's data fetched while the splash shows: slow answers keep the splash animating
// until the lobby comes, nothing is asked of the network before the first frame, a file that
// cannot be fetched tells the player, a body cut short is fetched again, and a page that starts
// hidden is paused from its first frame.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  PHONE, frames, openGame, reportQuery, serveGameForTests, snapshot, waitForFirstFrame,
  waitForScene, waitForState, whiteShare,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

// A phone-shaped page without the service worker, so every data request reaches the routes.
function plainContext() {
  return browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale,
    hasTouch: true, isMobile: true, serviceWorkers: 'block',
  });
}

// Records every fetch the page makes in window.fetchesSeen, and whether the first frame had been
// handed over when it was made (an init script).
function recordFetches() {
  window.fetchesSeen = [];
  const plain = window.fetch;
  window.fetch = function (input, init) {
    window.fetchesSeen.push({
      url: new URL(String(input), location.href).pathname, method: (init && init.method) || 'GET',
      drawn: performance.getEntriesByName('gridglow-first-frame').length > 0,
    });
    return plain.apply(this, arguments);
  };
}

const mark = (page, name) => page.evaluate((n) => performance.getEntriesByName(n)[0]?.startTime ?? null, name);

test('slow data answers: the splash animates on and the lobby comes once every file is in', async () => {
  const context = await plainContext();
  const answered = [];
  // Every data file answers 3.5 s late: the load ends after the splash's 3 s fade.
  await context.route('**/data/**', async (route) => {
    await new Promise((r) => setTimeout(r, 3500));
    answered.push(new URL(route.request().url()).pathname);
    await route.continue();
  });
  const page = await openGame(context, server.url, { splash: true });
  const firstFrame = await mark(page, 'gridglow-first-frame');
  let most = 0;
  while (answered.length === 0) {
    assert.equal((await snapshot(page)).scene, 'Splash');
    most = Math.max(most, await whiteShare(page));
    await frames(page, 6);
  }
  assert.ok(most > 0.05, `the mark was drawn while the data was on its way (white share ${most})`);
  await waitForScene(page, 'Game');
  await waitForState(page, 'LOBBY');
  const ready = await mark(page, 'gridglow-game-ready');
  assert.ok(ready - firstFrame > 3000, `the data was in ${ready - firstFrame} ms after the first frame`);
  for (const f of ['stages.bin', 'scenes/game.bin', 'scenes/interface.bin', 'settings/links.bin',
                   'fonts/ui_atlas.bin', 'fonts/ui_atlas.r8', 'promo/VideoList.bin']) {
    assert.ok(answered.includes('/data/' + f), `${f} was fetched`);
  }
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the program asks nothing of the network until its first frame is handed over', async () => {
  const context = await plainContext();
  await context.addInitScript(recordFetches);
  const page = await openGame(context, server.url, { splash: true });
  await page.waitForFunction(() => performance.getEntriesByName('gridglow-game-ready').length > 0);
  await page.waitForFunction(() => window.fetchesSeen.some((f) => f.method === 'POST'));
  const seen = await page.evaluate(() => window.fetchesSeen);
  const program = seen.filter((f) => f.url.startsWith('/data/') || f.method === 'POST');
  assert.equal(program.filter((f) => f.url.startsWith('/data/')).length, 7, JSON.stringify(seen));
  assert.ok(program.some((f) => f.url === '/client/access'), 'the access report was posted');
  assert.deepEqual(program.filter((f) => !f.drawn), [], 'asked before the first frame');
  // The page's own download of the program comes first, long before.
  assert.ok(seen.some((f) => f.url === '/gridglow.wasm' && !f.drawn));
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a data file that cannot be fetched is tried again, then the player is told', async () => {
  const context = await plainContext();
  let asked = 0;
  await context.route('**/data/stages.bin', (route) => {
    ++asked;
    return route.fulfill({ status: 404, body: 'not found' });
  });
  const page = await openGame(context, server.url, { splash: true });
  const alert = page.getByRole('alert');
  await alert.waitFor({ timeout: 20000 });
  const text = await alert.innerText();
  assert.match(text, /could not load the game's data/);
  assert.match(text, /data\/stages\.bin: HTTP status 404/);
  assert.equal(asked, 4, 'one try and three more');
  assert.ok(await page.getByRole('button', { name: 'Try again' }).isVisible());
  const s = await snapshot(page);
  assert.equal(s.state, undefined, 'no game from missing data');
  assert.equal(s.mapSize, undefined, 'no board from missing data');
  assert.ok(page.problems.some((p) => p.includes('Game scene not loaded: data/stages.bin: HTTP status 404')),
    'the log says why: ' + page.problems.join('; '));

  // The network is back: the button starts the game.
  await context.unroute('**/data/stages.bin');
  await page.getByRole('button', { name: 'Try again' }).click();
  await waitForFirstFrame(page);
  await waitForScene(page, 'Game');
  await waitForState(page, 'LOBBY');
  await context.close();
});

test('a body cut short is fetched again and nothing of it is used', async () => {
  const context = await plainContext();
  let asked = 0;
  await context.route('**/data/stages.bin', async (route) => {
    const response = await route.fetch();
    const body = await response.body();
    // The first answer carries half the file, as a dropped connection leaves it.
    await route.fulfill({ response, body: ++asked === 1 ? body.subarray(0, body.length >> 1) : body });
  });
  const page = await openGame(context, server.url);
  await waitForState(page, 'LOBBY');
  assert.equal(asked, 2);
  const s = await snapshot(page);
  assert.equal(s.mapSize.length, 2, 'the board was built from the whole file');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a page that starts hidden is paused from the start and draws nothing until shown', async () => {
  const context = await plainContext();
  await context.addInitScript(() => {
    window.gridglowHidden = true;
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (window.gridglowHidden ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => window.gridglowHidden });
  });
  await context.addInitScript(recordFetches);
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (err) => page.problems.push('exception: ' + err.message));
  await page.goto(server.url + reportQuery);
  await page.waitForFunction(() => performance.getEntriesByName('gridglow-loop').length > 0, null, { timeout: 30000 });
  await page.waitForTimeout(4000);
  await frames(page, 5);
  assert.equal((await snapshot(page)).scene, 'Splash', 'no game time passed while hidden');
  assert.equal(await mark(page, 'gridglow-first-frame'), null, 'no frame was drawn');
  assert.equal(await whiteShare(page), 0);
  // The access report, asked for before the first scene, does not wait for a frame that a hidden
  // page never draws.
  const asked = (await page.evaluate(() => window.fetchesSeen)).map((f) => f.url);
  assert.ok(asked.includes('/client/access'), asked.join(' '));

  await page.evaluate(() => {
    window.gridglowHidden = false;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitForFirstFrame(page);
  let most = 0;
  const end = Date.now() + 2500;
  while (Date.now() < end && (await snapshot(page)).scene === 'Splash') {
    most = Math.max(most, await whiteShare(page));
    await frames(page, 6);
  }
  assert.ok(most > 0.05, `the whole splash played once shown (white share ${most})`);
  await waitForScene(page, 'Game');
  await waitForState(page, 'LOBBY');
  assert.deepEqual(page.problems, []);
  await context.close();
});
