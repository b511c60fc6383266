// The shipped site itself, which has no test hooks: it loads, shows the lobby and plays a swipe.
// The test site (the same game with the hooks) plays the same moves first and says where the
// board is drawn and where the runner's line must glow; the shipped page is checked by its
// pictures alone.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test, after, before } from 'node:test';
import {
  SHIPPED_SITE, colorDistance, frames, glowsAs, hexColor, hsv, launchBrowser, newPhoneContext,
  openGame, readCanvas, snapshot, startReportServer, startServer, swipe, swipeVector, tap,
  waitForMark, waitForPicture, waitForRest, waitForState,
} from './harness.mjs';

const SCENE = JSON.parse(fs.readFileSync(path.resolve(
  path.dirname(new URL(import.meta.url).pathname), '../../assets/scenes/game.json'), 'utf8'));

let browser, testSite, shipped, reports, query;
before(async () => {
  testSite = await startServer();
  shipped = await startServer({ root: SHIPPED_SITE });
  reports = await startReportServer();
  query = `?reportPort=${reports.port}`;
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await testSite?.stop();
  await shipped?.stop();
  reports?.stop();
});

const FLOOR = hexColor(SCENE.floorColor);
const PAIR_COLOURS = SCENE.lineColors.map(hexColor);

// The same moves on either site: a tap on the lobby starts play, then a finger swipes `dir`.
async function startPlay(page, screen) {
  await tap(page, [screen[0] / 2, screen[1] / 2], { touch: true });
}
async function swipeOnce(page, screen, dir) {
  const from = [screen[0] / 2, screen[1] / 2];
  const d = swipeVector(dir, 220);
  await swipe(page, from, [from[0] + d[0], from[1] + d[1]], { touch: true });
}

test('the shipped site has no test hooks, reaches the lobby, and a swipe there plays', async () => {
  // The test site says where stage 1's cells are drawn once the board has come in and, for a
  // swipe the hint does not show (its white hand and line lie along the hinted way), where the
  // line lies once the runner has come to rest. Colours are drawn at random per visit; places
  // are not.
  const context = await newPhoneContext(browser);
  const oracle = await openGame(context, testSite.url, { query });
  const { screen } = await waitForState(oracle, 'LOBBY');
  await startPlay(oracle, screen);
  // How long the selection pulse holds play back after the tap, which the shipped page waits too.
  let pulseFrames = 0;
  while ((await snapshot(oracle)).state !== 'PLAY') {
    assert.ok(++pulseFrames < 600, 'the test site started play');
    await frames(oracle, 1);
  }
  await frames(oracle, 20);
  let s = await snapshot(oracle);
  const cells = s.cells;
  const dir = s.interface.hint?.direction === 'DOWN' ? 'LEFT' : 'DOWN';
  const start = s.runners[0].cell;
  await swipeOnce(oracle, screen, dir);
  s = await waitForRest(oracle);
  assert.notDeepEqual(s.runners[0].cell, start, 'the test site\'s runner moved');
  const line = s.runners[0].linePx;
  assert.deepEqual(oracle.problems, []);
  await context.close();

  // Three points on the way and, across each, a strip of pixels one of which must glow.
  const a = line[0], b = line[line.length - 1];
  const len = Math.hypot(b[0] - a[0], b[1] - a[1]);
  const across = [-(b[1] - a[1]) / len, (b[0] - a[0]) / len];
  const strips = [0.3, 0.5, 0.7].map((t) => {
    const x = a[0] + (b[0] - a[0]) * t, y = a[1] + (b[1] - a[1]) * t;
    const points = [];
    for (let o = -36; o <= 36; o += 4) points.push([x + across[0] * o, y + across[1] * o]);
    return points;
  });
  const glowing = (canvas, colour) =>
    strips.every((p) => p.some((q) => glowsAs(canvas.rgba(...q), colour)));
  // The lobby with its board in place: every plain cell shows the floor, the power cell its
  // runner in a pair's colour.
  const power = cells.find((c) => c.kind === 'POWER').px;
  const plain = cells.filter((c) => c.kind === 'DEFAULT').map((c) => c.px);
  const hueGap = (p, q) => Math.min(Math.abs(hsv(p)[0] - hsv(q)[0]), 360 - Math.abs(hsv(p)[0] - hsv(q)[0]));
  const pairColour = (canvas) => {
    const px = canvas.rgba(...power);
    const [best] = PAIR_COLOURS.filter((c) => glowsAs(px, c)).sort((p, q) => hueGap(px, p) - hueGap(px, q));
    return best;
  };
  const isLobby = (canvas) => plain.every((px) => colorDistance(canvas.rgba(...px), FLOOR) <= 16) &&
    pairColour(canvas) !== undefined;

  // The shipped site, by its pictures.
  const shippedContext = await newPhoneContext(browser);
  const page = await openGame(shippedContext, shipped.url, { query, splash: true });
  assert.equal(await page.evaluate(() => typeof Module._gridglow_test_snapshot), 'undefined',
    'the shipped program carries no test hooks');
  assert.ok(!isLobby(await readCanvas(page)), 'the first frame is the splash');
  await waitForMark(page, 'gridglow-game-ready');
  const lobby = await waitForPicture(page, 'the lobby', isLobby);
  const colour = pairColour(lobby);
  await startPlay(page, screen);
  await frames(page, pulseFrames + 20);
  assert.ok(!glowing(await readCanvas(page), colour), 'no line glows before the swipe');
  await swipeOnce(page, screen, dir);
  await waitForPicture(page, `the line in ${colour}`, (canvas) => glowing(canvas, colour));
  assert.deepEqual(page.problems, []);
  await shippedContext.close();
});
