// The app icon, drawn in code: a dark board of glowing cells with an orange line running from a
// power station to a building. Writes square PNGs of any size with Node's zlib, no image tools.
import zlib from 'node:zlib';

const BG = [0x1b, 0x24, 0x40];
const CELL = [0x3a, 0x4a, 0x6b];
const LINE = [0xe6, 0x9f, 0x00];
const BUILDING = [0x56, 0xb4, 0xe9];

function mix(a, b, t) {
  return a.map((v, i) => Math.round(v + (b[i] - v) * t));
}

// Distance from p to the segment a-b.
function segDist(px, py, ax, ay, bx, by) {
  const dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - ax - t * dx, py - ay - t * dy);
}

// Colour of the point (u, v) in [0,1]^2; `safe` shrinks the art into the maskable safe zone.
function shade(u, v, safe) {
  const s = safe ? 0.8 : 1.0;
  const x = (u - 0.5) / s + 0.5, y = (v - 0.5) / s + 0.5;
  let c = BG;
  const n = 4, pad = 0.12, cell = (1 - 2 * pad) / n;
  const gx = (x - pad) / cell, gy = (y - pad) / cell;
  if (gx >= 0 && gy >= 0 && gx < n && gy < n) {
    const fx = gx - Math.floor(gx), fy = gy - Math.floor(gy);
    if (fx > 0.08 && fx < 0.92 && fy > 0.08 && fy < 0.92) c = CELL;
  }
  const centre = (i) => pad + (i + 0.5) * cell;
  // The runner's path through cell centres: (0,3) -> (0,1) -> (2,1) -> (2,0) -> (3,0).
  const path = [[0, 3], [0, 1], [2, 1], [2, 0], [3, 0]].map(([i, j]) => [centre(i), centre(j)]);
  let d = Infinity;
  for (let k = 0; k + 1 < path.length; ++k) {
    d = Math.min(d, segDist(x, y, ...path[k], ...path[k + 1]));
  }
  const w = cell * 0.16;
  if (d < w) c = LINE;
  else if (d < w * 2.6) c = mix(c, LINE, 0.55 * (1 - (d - w) / (w * 1.6)));
  const [sx, sy] = path[0], [ex, ey] = path[path.length - 1];
  if (Math.max(Math.abs(x - sx), Math.abs(y - sy)) < cell * 0.3) c = LINE;
  if (Math.max(Math.abs(x - ex), Math.abs(y - ey)) < cell * 0.3) c = BUILDING;
  return c;
}

const CRC_TABLE = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

// A size x size RGB PNG of the icon (2x2 supersampled).
export function iconPng(size, { maskable = false } = {}) {
  const rows = [];
  for (let py = 0; py < size; ++py) {
    const row = Buffer.alloc(1 + size * 3);
    for (let px = 0; px < size; ++px) {
      let acc = [0, 0, 0];
      for (const [ox, oy] of [[0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]]) {
        const c = shade((px + ox) / size, 1 - (py + oy) / size, maskable);
        acc = acc.map((v, i) => v + c[i] / 4);
      }
      acc.forEach((v, i) => { row[1 + px * 3 + i] = Math.round(v); });
    }
    rows.push(row);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
