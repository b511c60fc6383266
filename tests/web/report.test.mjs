// The daily access report from the browser: the page posts it across origins to a report-server
// started by the test, and a reload the same UTC day posts nothing more.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { frames, newPhoneContext, openGame, serveGameForTests } from './harness.mjs';

let server, browser, reports;
serveGameForTests((started) => ({ server, browser, reports } = started));

async function until(check, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const v = check();
    if (v) return v;
    await new Promise((r) => setTimeout(r, 100));
  }
  return check();
}

test('the access report reaches the report server once per UTC day', async () => {
  const context = await newPhoneContext(browser);
  const page = await openGame(context, server.url);
  const access = () => reports.stored().filter((r) => r.path === '/client/access');
  const first = await until(() => access().length > 0 && access());
  assert.ok(first && first.length === 1, 'one report arrived');
  const form = Object.fromEntries(first[0].form);
  assert.deepEqual(first[0].form.map((f) => f[0]).slice(0, 6),
    ['cc', 'platform', 'package_name', 'cuid', 'idfv', 'access_type']);
  assert.equal(form.access_type, 'install');
  assert.equal(form.platform, 'unknown', 'a desktop browser is no phone');
  assert.equal(form.package_name, 'com.gridglow.game');
  assert.match(form.cuid, /^[0-9a-f]{32}$/);
  assert.match(form.idfv, /^[0-9a-f]{32}$/, 'the device id the page keeps');
  assert.equal(form.idfa, undefined, 'a browser gives no advertising id: tracking is off');
  const stored = await page.evaluate(() => localStorage.getItem('gridglow-device-id'));
  assert.equal(form.idfv, stored);

  await page.reload();
  await frames(page, 30);
  await new Promise((r) => setTimeout(r, 1500));
  assert.equal(access().length, 1, 'the same UTC day posts nothing more');
  assert.deepEqual(page.problems, []);
  await context.close();
});
