// Puts the built page together in one folder: the loader, the WebAssembly and the packed assets
// named by their content (so a browser may keep them for good), the page told those names and
// sizes, the manifest, the icons and screenshots, the service worker with a version made from every
// file it serves, and a gzip and a brotli copy of each file worth compressing, for the server.
//   node tools/webserve/publish.mjs BUILT PAGE_SOURCES ICONS OUT [SCREENSHOTS]
// BUILT holds tolvu.js, tolvu.wasm and tolvu.data, and tolvu.later (the pictures fetched after the
// first frame, tools/webserve/split.mjs) where there is one; ICONS the generated icons; SCREENSHOTS the
// manifest's screenshots (screenshot-narrow.png, screenshot-wide.png), where they were made.
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [built, sources, icons, out, shots = ''] = process.argv.slice(2);
if (!out) {
  console.error('usage: publish.mjs BUILT PAGE_SOURCES ICONS OUT');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const written = new Map();  // name in OUT -> bytes
const put = (name, bytes) => {
  writeFileSync(join(out, name), bytes);
  written.set(name, bytes);
};

// Whatever an earlier build left (other content names, their compressed copies) goes.
for (const name of readdirSync(out))
  if (['tolvu.js', 'tolvu.wasm', 'tolvu.data', 'tolvu.later'].includes(name) || name.startsWith('screenshot-') || /^tolvu\.[0-9a-f]{12}\.(js|wasm|data|later)(\.gz|\.br)?$/.test(name) || /\.(gz|br)$/.test(name))
    rmSync(join(out, name));

const files = {};
for (const name of ['tolvu.js', 'tolvu.wasm', 'tolvu.data']) {
  const bytes = readFileSync(join(built, name));
  const dot = name.indexOf('.');
  const path = `${name.slice(0, dot)}.${hashOf(bytes)}${name.slice(dot)}`;
  put(path, bytes);
  files[name] = { path, bytes: bytes.length };
}
// Not in `files`: the loading screen's progress counts what comes before the first frame.
let later = null;
if (existsSync(join(built, 'tolvu.later'))) {
  const bytes = readFileSync(join(built, 'tolvu.later'));
  later = { path: `tolvu.${hashOf(bytes)}.later`, bytes: bytes.length };
  put(later.path, bytes);
}

const screenshots = [['screenshot-narrow.png', '1170x2532', 'narrow'], ['screenshot-wide.png', '1280x800', 'wide']]
  .filter(([name]) => shots && existsSync(join(shots, name)));
for (const name of ['icon-192.png', 'icon-512.png', 'maskable-512.png']) put(name, readFileSync(join(icons, name)));
for (const [name] of screenshots) put(name, readFileSync(join(shots, name)));

const manifest = JSON.parse(readFileSync(join(sources, 'manifest.webmanifest'), 'utf8'));
manifest.screenshots = screenshots.map(([src, sizes, form_factor]) => ({ src, sizes, type: 'image/png', form_factor }));
put('manifest.webmanifest', JSON.stringify(manifest, null, 2) + '\n');

const page = readFileSync(join(sources, 'index.html'), 'utf8')
  .replace('@TOLVU_FILES@', JSON.stringify(files))
  .replace('@TOLVU_LATER@', JSON.stringify(later))
  .replaceAll('@TOLVU_JS@', files['tolvu.js'].path);
put('index.html', page);

// The worker's version covers every file it serves and the worker itself; the screenshots are for
// the browser's install dialog, not for play, and are not kept offline.
const cached = ['index.html', ...[...written.keys()].filter((name) => name !== 'index.html' && !name.startsWith('screenshot-'))];
const worker = readFileSync(join(sources, 'sw.js.in'), 'utf8');
const version = createHash('sha256');
for (const name of cached) version.update(name).update(written.get(name));
version.update(worker);
put('sw.js', worker.replace('@TOLVU_WEB_VERSION@', version.digest('hex').slice(0, 12))
  .replace('@TOLVU_WEB_FILES@', JSON.stringify(['./', ...cached])));

// Compressed copies of what compresses; the pictures already are.
for (const [name, bytes] of written) {
  if (name.endsWith('.png')) continue;
  writeFileSync(join(out, name + '.gz'), gzipSync(bytes, { level: 9 }));
  writeFileSync(join(out, name + '.br'), brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}
