// Figures of a hidden page: the page's own CPU (the browser's main-thread task time for it, from
// the DevTools protocol) over a few seconds of the lobby, shown and then with the browser window
// minimised, so the page is really hidden. Needs a display with a window manager (the benchmark
// script runs it under Xvfb with openbox); prints, never fails on a figure.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { newPhoneContext, openGame, startServer, waitForState } from './harness.mjs';

const SECONDS = 8;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const server = await startServer();
const browser = await chromium.launch({ executablePath, headless: false, args });
try {
  const context = await newPhoneContext(browser);
  const page = await openGame(context, server.url);
  await waitForState(page, 'LOBBY');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const over = async () => {
    const a = await taskSeconds();
    await new Promise((r) => setTimeout(r, SECONDS * 1000));
    return (await taskSeconds()) - a;
  };
  const shown = await over();
  // Minimised by the window manager, as a player would (the protocol's own minimise leaves the
  // page "visible").
  for (const id of execFileSync('xdotool', ['search', '--onlyvisible', '--class', 'chromium'],
    { encoding: 'utf8' }).trim().split('\n')) {
    try { execFileSync('xdotool', ['windowminimize', id]); } catch {}
  }
  await new Promise((r) => setTimeout(r, 1000));
  const state = await page.evaluate(() => document.visibilityState);
  const hidden = await over();
  console.log(`  page CPU over ${SECONDS} s of the lobby: shown ${shown.toFixed(3)} s, ` +
              `window minimised (page ${state}) ${hidden.toFixed(3)} s`);
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}
