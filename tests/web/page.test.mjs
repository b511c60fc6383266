// The page around the game: it loads clean, its canvas follows the window and the pixel ratio
// in a portrait column, the handheld flag follows the pointer kind, touch never scrolls, zooms
// or navigates the page, and a lost GPU context brings the game back.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  frames, openGame, serveGameForTests, snapshot, swipe, waitForFirstFrame, waitForScene,
} from './harness.mjs';

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

async function canvasBox(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height,
             width: c.width, height: c.height };
  });
}

test('loads clean and sizes the canvas to its portrait box times the pixel ratio', async () => {
  const cases = [
    // A phone upright fills the window.
    { name: 'phone', viewport: [360, 640], scale: 2, touch: true,
      css: [360, 640], left: 0, handheld: true },
    { name: 'tall phone', viewport: [393, 852], scale: 3, touch: true,
      css: [393, 852], left: 0, handheld: true },
    // A 3:4 tablet upright uses its whole width, not a narrow column.
    { name: 'tablet', viewport: [768, 1024], scale: 2, touch: true,
      css: [768, 1024], left: 0, handheld: true },
    // A wide desktop window gets a centred portrait frame of 3:4.
    { name: 'desktop', viewport: [1280, 720], scale: 1, touch: false,
      css: [540, 720], left: (1280 - 540) / 2, handheld: false },
  ];
  for (const c of cases) {
    const context = await browser.newContext({
      viewport: { width: c.viewport[0], height: c.viewport[1] },
      deviceScaleFactor: c.scale, hasTouch: c.touch, isMobile: c.touch,
    });
    const page = await openGame(context, server.url);
    await frames(page, 5);
    const box = await canvasBox(page);
    assert.deepEqual([box.cssWidth, box.cssHeight], c.css, c.name);
    assert.equal(Math.round(box.left), Math.round(c.left), c.name);
    assert.deepEqual([box.width, box.height], [c.css[0] * c.scale, c.css[1] * c.scale], c.name);
    const s = await snapshot(page);
    assert.deepEqual(s.screen, [box.width, box.height], `${c.name}: the game's screen size`);
    assert.equal(s.handheld, c.handheld, `${c.name}: handheld flag`);
    assert.ok(s.state, `${c.name}: the game is running`);
    assert.deepEqual(page.problems, [], c.name);
    await context.close();
  }
});

test('the canvas and the game follow a resized window', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
  const page = await openGame(context, server.url);
  await page.setViewportSize({ width: 300, height: 600 });
  await frames(page, 5);
  assert.deepEqual((await snapshot(page)).screen, [600, 1200]);
  // Turned sideways: a portrait frame again.
  await page.setViewportSize({ width: 800, height: 400 });
  await frames(page, 5);
  const box = await canvasBox(page);
  assert.deepEqual([box.cssWidth, box.cssHeight], [300, 400]);
  assert.deepEqual((await snapshot(page)).screen, [600, 800]);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('touch on the canvas is the game\'s alone: no scroll, zoom or back gesture', async () => {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await openGame(context, server.url);
  const styles = await page.evaluate(() => {
    const c = getComputedStyle(document.getElementById('canvas'));
    const b = getComputedStyle(document.body);
    return {
      canvasTouch: c.touchAction, bodyTouch: b.touchAction, overscroll: b.overscrollBehaviorX,
      viewport: document.querySelector('meta[name=viewport]').content,
    };
  });
  assert.equal(styles.canvasTouch, 'none');
  assert.equal(styles.bodyTouch, 'none');
  assert.equal(styles.overscroll, 'none');
  assert.match(styles.viewport, /user-scalable=no/);

  // Listeners behind ours see every touch already cancelled.
  await page.evaluate(() => {
    window.touchSeen = [];
    for (const t of ['touchstart', 'touchmove', 'touchend']) {
      window.addEventListener(t, (e) => window.touchSeen.push([t, e.defaultPrevented]));
    }
  });
  // An edge swipe from the left (the back gesture) and a long drag down (pull to refresh).
  await swipe(page, [2, 640], [600, 640], { touch: true });
  await swipe(page, [360, 1200], [360, 100], { touch: true });
  const after = await page.evaluate(() => ({
    seen: window.touchSeen, scrollX: window.scrollX, scrollY: window.scrollY,
    scale: window.visualViewport.scale, url: location.href,
  }));
  assert.ok(after.seen.length >= 6, 'touch events reached the page');
  assert.deepEqual(after.seen.filter(([, prevented]) => !prevented), [], 'every touch cancelled');
  assert.deepEqual([after.scrollX, after.scrollY, after.scale], [0, 0, 1]);
  assert.equal(after.url.split('?')[0], server.url, 'the page never navigated away');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a lost GPU context brings the game back when it returns', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
  const page = await openGame(context, server.url);
  await page.evaluate(() => { window.beforeLoss = true; });
  const reloaded = page.waitForEvent('load');
  await page.evaluate(() => new Promise((resolve) => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    const lose = gl.getExtension('WEBGL_lose_context');
    gl.canvas.addEventListener('webglcontextlost', () => setTimeout(() => {
      lose.restoreContext();
      resolve();
    }, 100), { once: true });
    lose.loseContext();
  }));
  await reloaded;
  await waitForFirstFrame(page);
  await waitForScene(page, 'Game');
  assert.equal(await page.evaluate(() => window.beforeLoss), undefined, 'the page started again');
  await frames(page, 5);
  assert.ok((await snapshot(page)).state);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the loading page fills a bar with the download, in the game\'s colours, and asks for portrait', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
  // Records what the page asks of the orientation, and every width the bar takes, from the start.
  await context.addInitScript(() => {
    window.orientationAsked = [];
    const o = screen.orientation;
    if (o) o.lock = (kind) => { window.orientationAsked.push(kind); return Promise.reject(new Error('not here')); };
    window.barSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const bar = document.querySelector('[role=progressbar]');
      new MutationObserver(() => window.barSeen.push(Number(bar.getAttribute('aria-valuenow'))))
        .observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
    });
  });
  // A phone's download, not loopback's: the program arrives in pieces the bar can show (the
  // preloaded data package is too small to show any).
  const page = await openGame(context, server.url, {
    beforeGoto: async (p) => (await context.newCDPSession(p)).send('Network.emulateNetworkConditions',
      { offline: false, latency: 20, downloadThroughput: 256 * 1024, uploadThroughput: 256 * 1024 }),
  });
  const seen = await page.evaluate(() => ({
    bar: window.barSeen, asked: window.orientationAsked,
    loadingShown: getComputedStyle(document.getElementById('loading')).display !== 'none',
    background: getComputedStyle(document.getElementById('loading')).backgroundColor,
  }));
  assert.ok(seen.bar.length >= 2, `the bar moved ${seen.bar.length} times`);
  assert.ok(seen.bar.some((v) => v > 0 && v < 100), `no step between empty and full: ${seen.bar}`);
  for (let i = 1; i < seen.bar.length; ++i) assert.ok(seen.bar[i] >= seen.bar[i - 1], 'the bar never goes back');
  assert.equal(seen.bar.at(-1), 100, 'full at the first frame');
  assert.equal(seen.loadingShown, false, 'the loading page goes at the first frame');
  assert.equal(seen.background, 'rgb(27, 36, 64)', 'the game\'s backdrop colour');
  assert.deepEqual(seen.asked, ['portrait']);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('in landscape the game is a centred portrait frame on a backdrop', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const page = await openGame(context, server.url);
  await frames(page, 5);
  const box = await canvasBox(page);
  assert.ok(box.cssHeight > box.cssWidth, 'portrait');
  assert.equal(Math.round(box.left + box.cssWidth / 2), 640, 'centred');
  // Beside the frame lies the page's backdrop, not the game stretched sideways.
  const beside = await page.evaluate(() => ({
    element: document.elementFromPoint(10, 360).tagName,
    backdrop: getComputedStyle(document.body).backgroundImage,
  }));
  assert.equal(beside.element, 'BODY');
  assert.match(beside.backdrop, /radial-gradient/);
  const s = await snapshot(page);
  assert.deepEqual(s.screen, [box.width, box.height], 'the game draws into the frame only');
  await context.close();
});
