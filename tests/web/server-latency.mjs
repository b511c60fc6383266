// Figures of the project's servers on loopback: the time of each answer on one reused (kept
// alive) connection, the way a browser fetches a page's files one after another. With Nagle's
// algorithm on, an answer written in parts waits for the client's delayed acknowledgement
// (about 40 ms). Prints, never fails on a figure.
import http from 'node:http';
import { startReportServer, startServer } from './harness.mjs';

const REQUESTS = 20;

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

// REQUESTS answers in a row on a single kept-alive socket; the milliseconds of each.
async function timings(port, request) {
  const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
  const out = [];
  for (let i = 0; i < REQUESTS; ++i) {
    const t0 = process.hrtime.bigint();
    await new Promise((resolve, reject) => {
      const req = http.request({ host: '127.0.0.1', port, agent, ...request }, (res) => {
        res.resume();
        res.on('end', resolve);
      });
      req.on('error', reject);
      req.end();
    });
    out.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  agent.destroy();
  return out.slice(1); // the first pays for the connection
}

const show = (name, xs) => console.log(`  ${name}: median ${median(xs).toFixed(2)} ms, max ` +
  `${Math.max(...xs).toFixed(2)} ms per answer (${xs.length} on one connection; Nagle's delay ~40 ms)`);

console.log('server answers on a reused loopback connection');
const site = await startServer();
try {
  show('dev-server, index.html', await timings(Number(new URL(site.url).port), { path: '/index.html' }));
} finally {
  await site.stop();
}
const reports = await startReportServer();
try {
  show('report-server, events preflight', await timings(reports.port, {
    method: 'OPTIONS', path: '/events', headers: { Origin: 'http://127.0.0.1:8080' },
  }));
} finally {
  reports.stop();
}
