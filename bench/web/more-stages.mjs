// Writes a longer stage list for the bench: the shipped list as it is, then its records again
// from stage 1 on, renumbered, until the list holds --count records. Every record stays one the
// load check accepts, so the game checks and solves all of them as it would a designer's list.
// usage: node more-stages.mjs --in stages.json --out FILE --count N
import fs from 'node:fs';

const arg = (name) => {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) throw new Error('usage: more-stages.mjs --in FILE --out FILE --count N');
  return process.argv[i + 1];
};
const count = Number(arg('--count'));
const list = JSON.parse(fs.readFileSync(arg('--in'), 'utf8'));
const shipped = list.stages;
if (!Number.isInteger(count) || count < shipped.length || shipped.length < 2) {
  throw new Error(`--count must be a whole number of at least ${shipped.length}`);
}
const stages = [...shipped];
for (let k = 0; stages.length < count; ++k) {
  stages.push({ ...shipped[1 + (k % (shipped.length - 1))], stageNumber: stages.length });
}
fs.writeFileSync(arg('--out'), JSON.stringify({ ...list, stages }) + '\n');
