// The page players get (build/web): its files named by their content and kept for good, sent
// compressed with validators, the offline copy made from what the first visit fetched, a change
// to the page alone reaching a returning player, no test hooks, and no console error in a run
// beside the local services' stand-in.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { DESKTOP, open, PHONE, PLAYER_PAGE, ROOT, start, waitForFrames } from './browser.mjs';
import { serve } from '../../tools/webserve/serve.mjs';

// The desktop build whose assets and stand-in the page's build took (scripts/web's TOLVU_HOST_PRESET).
const HOST = join(ROOT, 'build', process.env.TOLVU_HOST_PRESET || 'dev');

let session;
before(async () => { session = await start(PLAYER_PAGE); });
after(async () => {
  await session?.browser.close();
  session?.server.close();
});

const page = readFileSync(join(PLAYER_PAGE, 'index.html'), 'utf8');
const files = JSON.parse(/files: (\{.*\}),\n/.exec(page)[1]);
const later = JSON.parse(/later: (\{.*\}),\n/.exec(page)[1]);
const worker = readFileSync(join(PLAYER_PAGE, 'sw.js'), 'utf8');
const cached = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1]);

test('the files come compressed, with their types and validators; those named by content are kept for good', async () => {
  const brotli = { 'accept-encoding': 'gzip, deflate, br' };
  for (const [name, type] of [['index.html', 'text/html'], [files['tolvu.js'].path, 'text/javascript'],
    [files['tolvu.wasm'].path, 'application/wasm'], [files['tolvu.data'].path, 'application/octet-stream'],
    [later.path, 'application/octet-stream'],
    ['sw.js', 'text/javascript'], ['manifest.webmanifest', 'application/manifest+json'], ['maskable-512.png', 'image/png']]) {
    const response = await fetch(session.url + name, { headers: brotli });
    assert.equal(response.status, 200, name);
    assert.ok(response.headers.get('content-type').startsWith(type), `${name}: ${response.headers.get('content-type')}`);
    assert.equal(response.headers.get('content-encoding'), name.endsWith('.png') ? null : 'br', name);
    assert.equal(response.headers.get('cache-control'),
      /\.[0-9a-f]{12}\./.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache', name);
    // What arrives is the file itself (fetch undoes the compression).
    assert.deepEqual(Buffer.from(await response.arrayBuffer()), readFileSync(join(PLAYER_PAGE, name)), name);
    const again = await fetch(session.url + name, { headers: { ...brotli, 'if-none-match': response.headers.get('etag') } });
    assert.equal(again.status, 304, name);
  }
  const gzip = await fetch(session.url + files['tolvu.wasm'].path, { headers: { 'accept-encoding': 'gzip' } });
  assert.equal(gzip.headers.get('content-encoding'), 'gzip');
  const plain = await fetch(session.url + files['tolvu.wasm'].path, { headers: { 'accept-encoding': 'identity' } });
  assert.equal(plain.headers.get('content-encoding'), null);
  assert.equal(Number(plain.headers.get('content-length')), files['tolvu.wasm'].bytes);
  assert.equal((await fetch(session.url + '../CMakeLists.txt')).status, 404);
});

test('the page has no test hooks, no development fixtures, and says what it is', async () => {
  const loader = readFileSync(join(PLAYER_PAGE, files['tolvu.js'].path), 'utf8');
  assert.ok(!loader.includes('tolvu_board') && !loader.includes('tolvu_object_rect'));
  assert.ok(!loader.includes('/assets/ServiceSample/'));
  const manifest = JSON.parse(readFileSync(join(PLAYER_PAGE, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.id, './');
  assert.deepEqual(manifest.icons.map((icon) => [icon.src, icon.purpose]),
    [['icon-192.png', 'any'], ['icon-512.png', 'any'], ['maskable-512.png', 'maskable']]);
  for (const shot of manifest.screenshots) assert.ok(existsSync(join(PLAYER_PAGE, shot.src)), shot.src);
  // The worker keeps every file of the page; the videos are fetched when first played, and kept
  // by the page then.
  assert.deepEqual(manifest.screenshots.map((shot) => shot.form_factor), ['narrow', 'wide']);
  const served = readdirSync(PLAYER_PAGE).filter((name) => !/\.(gz|br)$/.test(name) && name !== 'sw.js' &&
    !name.startsWith('screenshot-') && name !== 'video');
  assert.deepEqual([...cached].sort(), ['./', ...served].sort());

  const { context, page: tab, errors } = await open(session.browser, session.url);
  assert.equal(await tab.evaluate(() => typeof window._tolvu_board), 'undefined');
  assert.deepEqual(await tab.evaluate(() => [document.documentElement.lang, document.getElementById('canvas').getAttribute('aria-label'),
    document.querySelector('meta[name="description"]').content.length > 20]), ['en', 'tolvu, the game', true]);
  assert.deepEqual(errors, ['ERROR: no address is set']);
  await context.close();
});

test('the page\'s language follows the game\'s', async () => {
  const context = await session.browser.newContext({ ...PHONE, locale: 'tr-TR' });
  const tab = await context.newPage();
  await tab.goto(session.url);
  await waitForFrames(tab, 5);
  assert.deepEqual(await tab.evaluate(() => [document.documentElement.lang, document.getElementById('canvas').getAttribute('aria-label')]),
    ['tr', 'tolvu, oyun']);
  await context.close();
});

test('a first visit downloads each file once; the offline copy is made from what it fetched', async () => {
  const server = await serve(PLAYER_PAGE);
  // Every byte the server wrote, headers too.
  const sockets = new Set();
  server.on('connection', (socket) => sockets.add(socket));
  const counted = [];
  server.on('request', (request, response) => response.on('finish', () => counted.push(`${response.statusCode} ${request.url}`)));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { context, page: tab } = await open(session.browser, url);
  await tab.evaluate(() => navigator.serviceWorker.ready);
  await tab.waitForFunction((count) => caches.keys().then((keys) => keys.length === 1 &&
    caches.open(keys[0]).then((cache) => cache.keys()).then((entries) => entries.length === count)), cached.length);
  // What the page is, sent with brotli.
  const size = cached.filter((name) => name !== './').reduce((total, name) => {
    const compressed = join(PLAYER_PAGE, name + '.br');
    return total + statSync(existsSync(compressed) ? compressed : join(PLAYER_PAGE, name)).size;
  }, 0);
  const sent = [...sockets].reduce((total, socket) => total + socket.bytesWritten, 0);
  assert.ok(sent < size * 1.05 + 8192, `${sent} bytes sent for a page of ${size}:\n${counted.join('\n')}`);
  await context.close();
  server.close();
});

test('offline after one visit, and a new page alone reaches a returning player at its next start', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'tolvu-page-'));
  const built = join(ROOT, 'build', 'web-cmake', 'page');
  const publish = (sources) => execFileSync(process.execPath, [join(ROOT, 'tools', 'webserve', 'publish.mjs'), built, sources,
    join(HOST, 'assets', 'AppIcon'), folder]);
  cpSync(PLAYER_PAGE, folder, { recursive: true });
  const server = await serve(folder);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { context, page: tab } = await open(session.browser, url, DESKTOP);
  await tab.evaluate(() => navigator.serviceWorker.ready);
  await tab.waitForFunction(() => navigator.serviceWorker.controller !== null ||
    caches.keys().then((keys) => keys.length === 1));

  await context.setOffline(true);
  await tab.reload();
  await waitForFrames(tab, 5);
  // The pictures the first frame did not need come from the offline copy too.
  await tab.waitForFunction(() => TolvuWeb.laterLanded > 0);
  await context.setOffline(false);

  // A build that changes only the page.
  const sources = mkdtempSync(join(tmpdir(), 'tolvu-sources-'));
  cpSync(join(ROOT, 'src', 'app', 'web'), sources, { recursive: true });
  writeFileSync(join(sources, 'index.html'), readFileSync(join(sources, 'index.html'), 'utf8')
    .replace('<title>tolvu</title>', '<title>tolvu</title>\n  <meta name="tolvu-build" content="second">'));
  publish(sources);
  const version = /const CACHE = '(.*)';/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1];
  assert.notEqual(version, /const CACHE = '(.*)';/.exec(worker)[1]);
  // The start after the build still shows the copy it had, and takes the new one meanwhile.
  await tab.reload();
  await waitForFrames(tab, 5);
  await tab.waitForFunction((name) => caches.keys().then((keys) => keys.length === 1 && keys[0] === name), version,
    { timeout: 15000 });
  await tab.reload();
  await waitForFrames(tab, 5);
  assert.equal(await tab.evaluate(() => document.querySelector('meta[name="tolvu-build"]')?.content), 'second');
  await context.close();
  server.close();
  rmSync(folder, { recursive: true, force: true });
  rmSync(sources, { recursive: true, force: true });
});

test('beside the local services\' stand-in the page runs without a console error', async () => {
  const standIn = join(HOST, 'bin', 'tolvu-services');
  const feedback = mkdtempSync(join(tmpdir(), 'tolvu-standin-'));
  const child = spawn(standIn, [join(HOST, 'assets', 'ServiceSample'), join(feedback, 'feedback.jsonl')],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((done, failed) => {
    child.stdout.once('data', (data) => done(String(data).trim()));
    child.once('error', failed);
  });
  const server = await serve(PLAYER_PAGE, 0, { services: address });
  try {
    const { context, page: tab, errors } = await open(session.browser, `http://127.0.0.1:${server.address().port}/`);
    const lines = [];
    tab.on('console', (message) => lines.push(`${message.type()}: ${message.text()}`));
    // The catalogue comes from the stand-in, across origins.
    await tab.waitForFunction(() => performance.getEntriesByType('resource')
      .some((entry) => entry.name.includes('/incoming_webhook/')), null, { timeout: 10000 });
    await tab.waitForTimeout(500);
    assert.deepEqual(errors, []);
    assert.deepEqual(lines.filter((line) => line.startsWith('warning')), []);
    await context.close();
  } finally {
    server.close();
    child.kill();
    rmSync(feedback, { recursive: true, force: true });
  }
});
