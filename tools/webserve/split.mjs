// Splits the page's assets in two: what the first screen draws, packed into tolvu.data and loaded
// before the game starts, and the other pictures, packed into tolvu.later, which the page fetches
// after its first frame. Each later picture keeps its PNG header (signature and IHDR) in the first
// part, so the game lays it out at its size from the start and the page draws it once it arrives.
//   node tools/webserve/split.mjs ASSETS OUT LATER [DRAWN...]
// DRAWN lists the picture files the first screen drew, one a line, under ASSETS (the desktop's
// headless run writes them with --drawn-pictures); without any, or where none can be read,
// everything goes into the first part. OUT receives assets/, the first part; LATER is the later pack.
// A later pack is a little-endian 32-bit length, that many bytes of JSON ([[path, size], ...], paths
// under /assets), then the files' bytes in that order.
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [assets, out, laterFile, ...lists] = process.argv.slice(2);
if (!laterFile) {
  console.error('usage: split.mjs ASSETS OUT LATER [DRAWN...]');
  process.exit(2);
}

const drawn = new Set();
let measured = false;
for (const list of lists) {
  if (!existsSync(list)) continue;
  measured = true;
  for (const line of readFileSync(list, 'utf8').split('\n')) if (line.trim()) drawn.add(line.trim());
}

const first = join(out, 'assets');
rmSync(first, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
// The page needs neither the icons (served beside it), the stand-in's sample catalogue nor the help
// videos (served beside it and fetched when first played; the page holds an empty stand-in of each,
// WebVideos.cmake). The pictures at half size serve the desktop's scaling; the browser scales the
// pictures itself. The sounds go as their Ogg Vorbis copies, an eighth of the WAVs' bytes.
const left = (source) => /AppIcon|ServiceSample/.test(source) || /\.(generated|half\.png|wav|mp4)$/.test(source);
cpSync(assets, first, { recursive: true, filter: (source) => source === assets || !left(source) });

const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const HEADER = 8 + 8 + 13 + 4;  // signature, IHDR's length, type, data and check
const later = [];
const walk = (folder, under) => {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = under ? `${under}/${entry.name}` : entry.name;
    const file = join(folder, entry.name);
    if (entry.isDirectory()) {
      walk(file, path);
      continue;
    }
    if (!measured || !entry.name.endsWith('.png') || drawn.has(path)) continue;
    const bytes = readFileSync(file);
    if (bytes.length <= HEADER || !bytes.subarray(0, 8).equals(PNG) || bytes.toString('latin1', 12, 16) !== 'IHDR') continue;
    later.push([path, bytes]);
    writeFileSync(file, bytes.subarray(0, HEADER));
  }
};
walk(first, '');
later.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));

if (later.length === 0) {
  rmSync(laterFile, { force: true });
  process.exit(0);
}
const index = Buffer.from(JSON.stringify(later.map(([path, bytes]) => [`/assets/${path}`, bytes.length])));
const length = Buffer.alloc(4);
length.writeUInt32LE(index.length);
writeFileSync(laterFile, Buffer.concat([length, index, ...later.map(([, bytes]) => bytes)]));
console.log(`split: ${later.length} pictures (${later.reduce((total, [, bytes]) => total + bytes.length, 0)} bytes) after the first frame`);
