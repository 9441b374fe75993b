// Figures of the browser build, measured in the same headless Chromium as its test: time from
// navigation to the first drawn frame (the menu), and the game's frame time (update and drawing, the
// browser's own compositing apart) on chapter 0's first level, started from the menu by touch, while
// the numbers show and with white squares.
// Beside them, in the same browser run: the first frame of a bare page that draws a canvas, and the
// bytes a first visit of the page players get (build/web) costs against the page's size.
//   node bench/web_figures.mjs [RUNS]        (after scripts/web --build-only; RUNS default 5)
import { existsSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { board, open, PHONE, PLAYER_PAGE, start, startChapter0 } from '../tests/web/browser.mjs';
import { serve } from '../tools/webserve/serve.mjs';

const runs = Number(process.argv[2] || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

const session = await start();
const firstFrames = [], shown = [], white = [];
for (let run = 0; run < runs; ++run) {
  const { context, page } = await open(session.browser, session.url);
  firstFrames.push(await page.evaluate(() => TolvuWeb.firstFrameAt));
  await startChapter0(page);
  await page.evaluate(() => { TolvuWeb.frameTimes = []; });
  await page.waitForTimeout(1000);
  shown.push(...await page.evaluate(() => TolvuWeb.frameTimes));
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.every((cell) => cell.white));
  await page.evaluate(() => { TolvuWeb.frameTimes = []; });
  await page.waitForTimeout(1000);
  white.push(...await page.evaluate(() => TolvuWeb.frameTimes));
  if ((await board(page)).cells.length === 0) throw new Error('the board went away while it was measured');
  await context.close();
}
// A page with a canvas as large as the game's, drawn once in its first animation frame.
const BARE = `<!doctype html><html><body style="margin:0;background:#333"><canvas id="c" style="width:100vw;height:100vh"></canvas>
<script>requestAnimationFrame(() => { const c = document.getElementById('c'); c.width = c.clientWidth * devicePixelRatio;
c.height = c.clientHeight * devicePixelRatio; const g = c.getContext('2d', { alpha: false }); g.fillStyle = '#333';
g.fillRect(0, 0, c.width, c.height); window.firstFrameAt = performance.now(); });</script></body></html>`;
const bareFrames = [];
for (let run = 0; run < runs; ++run) {
  const context = await session.browser.newContext(PHONE);
  const page = await context.newPage();
  await page.route('**/bare.html', (route) => route.fulfill({ contentType: 'text/html', body: BARE }));
  await page.goto(session.url + 'bare.html');
  await page.waitForFunction(() => window.firstFrameAt !== undefined);
  bareFrames.push(await page.evaluate(() => window.firstFrameAt));
  await context.close();
}

// A first visit, until the offline copy is complete, counted at the server's sockets.
const server = await serve(PLAYER_PAGE);
const sockets = new Set();
server.on('connection', (socket) => sockets.add(socket));
const visit = await open(session.browser, `http://127.0.0.1:${server.address().port}/`);
await visit.page.evaluate(() => navigator.serviceWorker.ready);
await visit.page.waitForFunction(() => caches.keys().then((keys) => keys.length === 1 &&
  caches.open(keys[0]).then((cache) => cache.keys()).then((entries) => entries.length > 5)));
await visit.page.waitForTimeout(500);
await visit.context.close();
server.close();
const sent = [...sockets].reduce((total, socket) => total + socket.bytesWritten, 0);
const files = readdirSync(PLAYER_PAGE).filter((name) => !/\.(gz|br)$/.test(name));
const pageBytes = files.reduce((total, name) => total + statSync(join(PLAYER_PAGE, name)).size, 0);
const brotliBytes = files.reduce((total, name) => total + statSync(join(PLAYER_PAGE,
  existsSync(join(PLAYER_PAGE, name + '.br')) ? name + '.br' : name)).size, 0);

await session.browser.close();
session.server.close();
// A board at rest runs no frame once it idles.
const format = (values) => (values.length ? `median ${median(values).toFixed(2)} ms, 99th percentile ${percentile(values, 0.99).toFixed(2)} ms`
  : 'no frame run (idle)');
console.log(`navigation to first drawn frame (390x844 at 3x): median ${median(firstFrames).toFixed(0)} ms of ${runs} loads, ` +
  `a bare canvas page ${median(bareFrames).toFixed(0)} ms (${(median(firstFrames) / median(bareFrames)).toFixed(1)}x)`);
console.log(`first visit: ${sent} bytes sent for a page of ${pageBytes} bytes (${brotliBytes} with brotli), ` +
  `${(sent / pageBytes).toFixed(2)}x the page`);
console.log(`board frame, numbers shown: ${format(shown)} (${shown.length} frames)`);
console.log(`board frame, white squares: ${format(white)} (${white.length} frames)`);
