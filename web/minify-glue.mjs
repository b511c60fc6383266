// Shrinks the linker's JavaScript loader in place with Debian's terser: compressed, and every
// name mangled, top-level ones too, except those reached from outside the file by global name.
// usage: node minify-glue.mjs --terser TERSER_BUNDLE --file gridglow.js
import fs from 'node:fs';
import { createRequire } from 'node:module';
import zlib from 'node:zlib';

function arg(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) {
    console.error(`minify-glue: missing ${name}`);
    process.exit(2);
  }
  return process.argv[i + 1];
}

const { minify } = createRequire(import.meta.url)(arg('--terser'));
const file = arg('--file');
const source = fs.readFileSync(file, 'utf8');

// The loader's only name seen from outside: the page fills in `Module` (its canvas, hooks and
// loader callbacks) before the loader runs, and reads the program's exports back from it. Every
// other name the page, the worker or a test uses is a property of Module or of window, which
// mangling leaves alone; the program's imports are quoted keys, which it leaves alone too.
const GLOBALS = ['Module'];

const result = await minify(source, {
  toplevel: true,
  compress: { passes: 2 },
  mangle: { reserved: GLOBALS },
  format: { comments: false },
});
if (!result.code || result.code.length >= source.length) {
  console.error(`minify-glue: ${file} came out no smaller (${result.code?.length ?? 0} bytes)`);
  process.exit(1);
}
fs.writeFileSync(file, result.code);
const gz = (text) => zlib.gzipSync(text, { level: 9 }).length;
console.log(`minify-glue: ${file} ${source.length} -> ${result.code.length} B raw, ` +
            `${gz(source)} -> ${gz(result.code)} B gzip`);
