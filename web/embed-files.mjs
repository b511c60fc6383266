// Writes a C++ source that puts files into the program's in-memory files before main runs: the
// few data files the browser program reads before its first frame, shipped inside the program.
// usage: node embed-files.mjs --out FILE.cpp PATH=SOURCE...
// PATH is where the program reads the file (an absolute path); SOURCE the file to embed.
import fs from 'node:fs';

const args = process.argv.slice(2);
const at = args.indexOf('--out');
if (at < 0 || at + 1 >= args.length) {
  console.error('embed-files: missing --out');
  process.exit(2);
}
const out = args[at + 1];
const files = args.filter((_, i) => i !== at && i !== at + 1).map((item) => {
  const eq = item.indexOf('=');
  if (eq <= 0 || !item.startsWith('/')) {
    console.error(`embed-files: bad item "${item}" (want PATH=SOURCE, PATH absolute)`);
    process.exit(2);
  }
  return { path: item.slice(0, eq), bytes: fs.readFileSync(item.slice(eq + 1)) };
});

const lines = [
  '// Made by web/embed-files.mjs at build time: the files the program reads before its first',
  '// frame, put into its in-memory files before main.',
  '#include "base/MemoryFiles.h"',
  '',
  'namespace {',
];
files.forEach((f, i) => {
  if (!f.bytes.length) return;
  const hex = [...f.bytes].map((b) => '0x' + b.toString(16).padStart(2, '0'));
  lines.push(`const unsigned char file${i}[] = {`);
  for (let k = 0; k < hex.length; k += 16) lines.push('    ' + hex.slice(k, k + 16).join(', ') + ',');
  lines.push('};');
});
lines.push('struct Embedded {', '    Embedded() {');
files.forEach((f, i) => {
  const bytes = f.bytes.length ? `std::string(reinterpret_cast<const char*>(file${i}), ${f.bytes.length})` : 'std::string()';
  lines.push(`        MemoryFiles::Put(${JSON.stringify(f.path)}, ${bytes});`);
});
lines.push('    }', '} embedded;', '} // namespace', '');
const text = lines.join('\n');
if (!fs.existsSync(out) || fs.readFileSync(out, 'utf8') !== text) fs.writeFileSync(out, text);
