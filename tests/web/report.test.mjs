// The daily access report from the browser: the page posts it across origins to a report-server
// started by the test, and a reload the same UTC day posts nothing more.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { frames, newPhoneContext, openGame, serveGameForTests } from './harness.mjs';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const REPORT_SERVER = process.env.GRIDGLOW_REPORT_SERVER ||
  path.join(ROOT, 'build/native/apps/report-server/report-server');

let server, browser;
serveGameForTests((started) => ({ server, browser } = started));

// report-server on a free loopback port with its own store; resolves to { port, stored, stop }.
async function startReportServer() {
  const store = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'gridglow-report-')), 'store.jsonl');
  const child = spawn(REPORT_SERVER, ['--port', '0', '--store', store], { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('report-server did not start')), 10000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/127\.0\.0\.1:(\d+)/);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    });
  });
  const stored = () => (fs.existsSync(store) ? fs.readFileSync(store, 'utf8') : '')
    .split('\n').filter(Boolean).map((l) => JSON.parse(l));
  return { port, stored, stop: () => child.kill('SIGTERM') };
}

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
  const reports = await startReportServer();
  try {
    const context = await newPhoneContext(browser);
    const page = await openGame(context, server.url, { query: `?reportPort=${reports.port}` });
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
  } finally {
    reports.stop();
  }
});
