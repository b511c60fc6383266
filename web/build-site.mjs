// Lays out the web site after each link: page, manifest, icons, the game's content files in
// data/, and the service worker stamped with a hash of everything it caches, so that a new
// build replaces the old one offline too.
// usage: node build-site.mjs --src web --out build/web [--content LIST]
// LIST has one "NAME=SOURCE" line per content file (cmake/Web.cmake writes it): SOURCE is copied
// to data/NAME and anything else in data/ is removed. Without it the data/ folder is kept as is.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { iconPng } from './icon.mjs';

function arg(name, optional = false) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) {
    if (optional) return null;
    console.error(`build-site: missing ${name}`);
    process.exit(2);
  }
  return process.argv[i + 1];
}

const src = arg('--src');
const out = arg('--out');
const program = ['gridglow.js', 'gridglow.wasm'];
for (const f of program) {
  if (!fs.existsSync(path.join(out, f))) {
    console.error(`build-site: ${f} is missing in ${out}`);
    process.exit(1);
  }
}

// Writes only when the bytes differ, so that unchanged files keep their times.
function put(name, bytes) {
  const file = path.join(out, name);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file).equals(Buffer.from(bytes))) return;
  fs.writeFileSync(file, bytes);
}

// The content files, each at data/NAME; a name may not climb out of data/.
const DATA = 'data';
const contentList = arg('--content', true);
if (contentList) {
  const wanted = new Set();
  for (const line of fs.readFileSync(contentList, 'utf8').split('\n')) {
    if (!line.trim()) continue;
    const at = line.indexOf('=');
    const name = at > 0 ? path.posix.normalize(line.slice(0, at)) : '';
    if (!name || name.startsWith('..') || path.posix.isAbsolute(name)) {
      console.error(`build-site: bad content line "${line}"`);
      process.exit(2);
    }
    put(path.posix.join(DATA, name), fs.readFileSync(line.slice(at + 1)));
    wanted.add(path.posix.join(DATA, name));
  }
  for (const f of filesUnder(DATA)) {
    if (!wanted.has(f)) fs.rmSync(path.join(out, f));
  }
}

// Every file under the site folder `dir`, as site paths, sorted.
function filesUnder(dir) {
  const found = [];
  const walk = (site) => {
    const full = path.join(out, site);
    if (!fs.existsSync(full)) return;
    for (const e of fs.readdirSync(full, { withFileTypes: true })) {
      const child = path.posix.join(site, e.name);
      if (e.isDirectory()) walk(child);
      else if (e.isFile()) found.push(child);
    }
  };
  walk(dir);
  return found.sort();
}

const icons = [
  ['icons/icon-192.png', 192, false],
  ['icons/icon-512.png', 512, false],
  ['icons/icon-maskable-512.png', 512, true],
];
const iconSource = fs.readFileSync(path.join(src, 'icon.mjs'));
const iconStamp = path.join(out, 'icons', '.source-hash');
const iconHash = createHash('sha256').update(iconSource).digest('hex');
if (!fs.existsSync(iconStamp) || fs.readFileSync(iconStamp, 'utf8') !== iconHash ||
    icons.some(([name]) => !fs.existsSync(path.join(out, name)))) {
  for (const [name, size, maskable] of icons) put(name, iconPng(size, { maskable }));
  put('icons/.source-hash', iconHash);
}

// The page's loading bar measures the download against the program's size (its data is inside).
const rawSize = (f) => fs.statSync(path.join(out, f)).size;
const page = fs.readFileSync(path.join(src, 'index.html'), 'utf8').replace(
  /\/\*__GRIDGLOW_DOWNLOAD_SIZES__\*\/\{[^}]*\}/,
  JSON.stringify({ wasm: rawSize('gridglow.wasm') }));
put('index.html', page);
put('manifest.webmanifest', fs.readFileSync(path.join(src, 'manifest.webmanifest')));

// The stamp covers every cached byte: a change anywhere makes a new service worker.
const cached = ['index.html', 'manifest.webmanifest', ...program, ...icons.map(([n]) => n),
  ...filesUnder(DATA)];
const hash = createHash('sha256');
const sizes = {};
const integrity = {};
for (const f of cached) {
  const bytes = fs.readFileSync(path.join(out, f));
  sizes[f] = bytes.length;
  integrity[f] = 'sha256-' + createHash('sha256').update(bytes).digest('base64');
  hash.update(f).update('\0').update(bytes);
}
const version = hash.digest('hex').slice(0, 16);
integrity['./'] = integrity['index.html'];

const sw = fs.readFileSync(path.join(src, 'sw.js'), 'utf8')
  .replace("'__GRIDGLOW_VERSION__'", JSON.stringify(version))
  .replace("['__GRIDGLOW_FILES__']", JSON.stringify(['./', ...cached]))
  .replace("{ '__GRIDGLOW_INTEGRITY__': '' }", JSON.stringify(integrity));
put('sw.js', sw);
put('version.json', JSON.stringify({ version, files: sizes }, null, 2) + '\n');
console.log(`build-site: ${out} version ${version}`);
