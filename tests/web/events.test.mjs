// Play events in the browser: each one is kept in the page's storage the moment it is logged,
// carries the retention day worked out on the browser's clock and zone, and is sent with fetch
// to a real report-server; events logged while the collector is unreachable survive a reload and
// are delivered afterwards (to the tests' report-server, where the harness points every page).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { frames, newPhoneContext, openGame, serveGameForTests } from './harness.mjs';

let server, browser, reports;
serveGameForTests((started) => ({ server, browser, reports } = started));

// The game's posts of play events fail while `down` is set, as with the collector unreachable.
async function collectorDown(context, down) {
  await context.unroute('**/events');
  if (down) await context.route('**/events', (route) => route.abort('connectionrefused'));
}

function queued(page) {
  return page.evaluate(() => (localStorage.getItem('gridglow.events') || '')
    .split('\n').filter(Boolean).map((l) => JSON.parse(l)));
}

async function waitFor(page, check, what, timeout = 20000) {
  const end = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await frames(page, 10);
  }
}

test('events are queued in storage, survive a reload while the collector is down, then arrive',
  async () => {
    // Seoul keeps no summer time, so its day zero is plain to check.
    const seoul = await newPhoneContext(browser, { timezoneId: 'Asia/Seoul' });
    await collectorDown(seoul, true);
    let page = await openGame(seoul, server.url);
    await waitFor(page, async () => (await queued(page)).some((e) => e.name === 'try'), 'a queued try');
    let events = await queued(page);
    const firstTry = events.find((e) => e.name === 'try');
    assert.deepEqual(Object.keys(firstTry.params), ['retention', 'stage']);
    assert.equal(firstTry.params.retention, 0);

    // Day zero: today's Seoul midnight plus the seconds of the first start, as UTC ticks
    // (100 ns since 0001-01-01) with the local flag in bit 63.
    const stamp = await page.evaluate(() => {
      const prefs = JSON.parse(localStorage.getItem('gridglow.prefs') || '{}');
      return (prefs.texts || {}).retentionStamp;
    });
    assert.ok(stamp && stamp.startsWith('-'), `stamp ${stamp}`);
    const utcTicks = BigInt(stamp) & ((1n << 62n) - 1n);
    const unixMs = Number((utcTicks - 621355968000000000n) / 10000n);
    const seoulClock = new Date(unixMs + 9 * 3600 * 1000);
    assert.equal(seoulClock.getUTCHours(), 0, `stamp ${seoulClock.toISOString()}`);
    assert.equal(seoulClock.getUTCMinutes(), 0, `stamp ${seoulClock.toISOString()}`);
    const today = new Intl.DateTimeFormat('en-CA', { timeZone: 'Asia/Seoul' }).format(new Date());
    assert.equal(seoulClock.toISOString().slice(0, 10), today);

    await page.reload();
    await frames(page, 30);
    const kept = (await queued(page)).filter((e) => e.name === 'try').length;
    assert.ok(kept >= 2, `both runs' try events are kept, found ${kept}`);

    await collectorDown(seoul, false);
    await waitFor(page, async () => (await queued(page)).length === 0, 'the queue to empty', 60000);
    const arrived = reports.stored().map((l) => l.event).filter((e) => e && e.name === 'try');
    assert.equal(arrived.length, kept);
    assert.ok(arrived.every((e) => Object.keys(e.params)[0] === 'retention'));
    assert.deepEqual(page.problems, []);
    await seoul.close();
  });
