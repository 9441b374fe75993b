// The browser build on an emulated mid-range phone: headless Chromium at 390x844, 3x, touch, its CPU
// slowed 4x and 6x through the DevTools protocol, beside a bare page that clears its whole canvas
// every animation frame, in the same browser run. For each slowdown it prints:
//   - navigation to the first drawn frame: cold over loopback, warm (the same tab reloaded, its
//     files and compiled code cached), cold over a 4G-like and a 3G-like link; the first drawn
//     frame's paint (the next animation frame after it) and the longest task before the first frame;
//   - drawn-frame times (from a frame that drew to the next animation frame: what the player waits
//     for) while the level panel comes up, while the language panel slides up, while a language is
//     chosen and the panel slides down, and while a level is played by touch; and touch-to-screen
//     (a touch to the paint of the first frame drawn after it).
//   node bench/web_phone.mjs [--rates 4,6] [--shot FILE] [--loads]   (after scripts/web --build-only)
// --shot keeps a screenshot of the language panel part-way through its slide at the first rate.
// --loads measures only the first frames, with the bytes a first visit fetched before the first
// frame and in all, of the page players get (build/web).
import { writeFileSync } from 'node:fs';
import { board, objectAt, PHONE, PLAYER_PAGE, start, tap } from '../tests/web/browser.mjs';

const argument = (name, otherwise) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : otherwise;
};
const rates = argument('--rates', '4,6').split(',').map(Number);
const shot = argument('--shot', '');
const loadsOnly = process.argv.includes('--loads');

// Round trip, download and upload as DevTools' presets of those names have them.
const LINKS = {
  '4G': { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 },
  '3G': { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
};

// Installed before any script of a page: the animation frames' start times, touches, long tasks.
function watch() {
  window.benchFrames = [];
  window.benchTouches = [];
  window.benchTasks = [];
  const tick = (at) => { benchFrames.push(performance.now()); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  window.addEventListener('touchstart', (event) => benchTouches.push(event.timeStamp), { capture: true, passive: true });
  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) benchTasks.push([entry.startTime, entry.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch {}
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const quantile = (values, q) => (values.length ? sorted(values)[Math.min(values.length - 1, Math.floor(values.length * q))] : NaN);
const ms = (value) => (Number.isFinite(value) ? `${value.toFixed(0)} ms` : '-');

const BARE = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1"></head><body style="margin:0;background:#333"><canvas id="c" style="width:100vw;height:100vh"></canvas>
<script>const c = document.getElementById('c'); const g = c.getContext('2d', { alpha: false }); let n = 0;
window.drawn = [];
c.width = c.clientWidth * devicePixelRatio; c.height = c.clientHeight * devicePixelRatio;
const draw = () => { g.fillStyle = n++ % 2 ? '#333' : '#343434'; g.fillRect(0, 0, c.width, c.height); g.fillStyle = '#66c';
  g.fillRect(40 + n % 200, 40, 300, 300); const now = performance.now(); drawn.push([now, 0]);
  if (window.firstFrameAt === undefined) window.firstFrameAt = now; requestAnimationFrame(draw); };
requestAnimationFrame(draw);</script></body></html>`;

const session = await start(loadsOnly ? PLAYER_PAGE : undefined);

async function phone(rate, link) {
  const context = await session.browser.newContext(PHONE);
  await context.addInitScript(watch);
  const page = await context.newPage();
  await page.route('**/bare.html', (route) => route.fulfill({ contentType: 'text/html', body: BARE }));
  const devtools = await context.newCDPSession(page);
  await devtools.send('Emulation.setCPUThrottlingRate', { rate });
  await devtools.send('Network.enable');
  const conditions = link ? LINKS[link] : { latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
  await devtools.send('Network.emulateNetworkConditions', { offline: false, ...conditions });
  return { context, page, devtools };
}

// Navigation to the first drawn frame, its paint, the longest task before it.
async function load(page, url, reload = false) {
  if (reload) await page.reload();
  else await page.goto(url);
  await page.waitForFunction(() => window.TolvuWeb && TolvuWeb.firstFrameAt > 0 && benchFrames.some((at) => at > TolvuWeb.firstFrameAt),
    null, { timeout: 120000, polling: 200 });
  return page.evaluate(() => {
    const first = TolvuWeb.firstFrameAt;
    const before = benchTasks.filter(([at]) => at < first).map(([, length]) => length);
    return { first, paint: benchFrames.find((at) => at > first), task: before.length ? Math.max(...before) : 0 };
  });
}

// Bytes over the wire of a first visit: those that arrived before the first frame, and all of them
// once the pictures fetched after the first frame have arrived.
async function bytes(page) {
  const sum = (before) => page.evaluate((until) => performance.getEntriesByType('navigation').concat(
    performance.getEntriesByType('resource')).filter((entry) => entry.responseEnd <= until)
    .reduce((total, entry) => total + entry.transferSize, 0), before);
  const early = await sum(await page.evaluate(() => TolvuWeb.firstFrameAt));
  await page.waitForFunction(() => !TolvuWeb.laterPending, null, { timeout: 120000, polling: 200 });
  await page.waitForTimeout(500);
  return { early, all: await sum(Infinity) };
}

// Drawn-frame times and touch-to-screen from what the page recorded since `since`.
async function frames(page, since) {
  return page.evaluate((from) => {
    const next = (at) => benchFrames.find((frame) => frame > at);
    const drawn = TolvuWeb.frameLog.filter(([at, , drew]) => drew && at >= from);
    const times = drawn.map(([at, length]) => next(at + length) - at).filter(Number.isFinite);
    const touches = benchTouches.filter((at) => at >= from).map((touch) => {
      const frame = drawn.find(([at]) => at > touch);
      return frame ? next(frame[0] + frame[1]) - touch : NaN;
    }).filter(Number.isFinite);
    return { times, touches };
  }, since);
}
const now = (page) => page.evaluate(() => performance.now());
const summary = ({ times }) => `median ${ms(quantile(times, 0.5))}, p99 ${ms(quantile(times, 0.99))}, ` +
  `worst ${ms(Math.max(...times))} (${times.length} frames)`;

// Waits until an object stops moving (a panel at rest), as seen by the game.
async function rest(page, name) {
  let last = null;
  for (;;) {
    await page.waitForTimeout(150);
    const at = await objectAt(page, name);
    if (at && last && at.x === last.x && at.y === last.y) return;
    last = at;
  }
}

const rows = [];
if (loadsOnly) {
  for (const rate of rates) {
    const row = { rate };
    for (const link of ['4G', '3G']) {
      const { context, page } = await phone(rate, link);
      row[link] = (await load(page, session.url)).first;
      Object.assign(row, { bytes: await bytes(page) });
      await context.close();
    }
    const { context, page } = await phone(rate);
    row.cold = (await load(page, session.url)).first;
    row.warm = (await load(page, session.url, true)).first;
    await context.close();
    console.log(`CPU ${rate}x slower: first drawn frame cold ${ms(row.cold)}, warm ${ms(row.warm)}, over 4G ${ms(row['4G'])}, ` +
      `over 3G ${ms(row['3G'])}; a first visit fetched ${row.bytes.early} bytes before its first frame, ${row.bytes.all} in all`);
  }
  await session.browser.close();
  session.server.close();
  process.exit(0);
}
for (const rate of rates) {
  const row = { rate };
  for (const link of ['4G', '3G']) {
    const { context, page } = await phone(rate, link);
    row[`cold ${link}`] = (await load(page, session.url)).first;
    await context.close();
  }
  const { context, page, devtools } = await phone(rate);
  const cold = await load(page, session.url);
  const warm = await load(page, session.url, true);
  Object.assign(row, { cold: cold.first, warm: warm.first, paint: warm.paint, task: Math.max(cold.task, warm.task),
    'cold paint': cold.paint });
  await page.waitForTimeout(1000);

  let since = await now(page);
  await tap(page, 'MenuController/Row_0_Col_0');
  await rest(page, 'PanelLevelStart/UserTappedOK');
  row.panel = await frames(page, since);

  since = await now(page);
  await tap(page, 'PanelLevelStart/UserTappedOK');
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.length > 0, null, { timeout: 20000 });
  const order = [...(await board(page)).cells].sort((a, b) => a.number - b.number);
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.every((cell) => cell.white), null,
    { timeout: 30000, polling: 100 });
  for (const cell of order) {
    await page.touchscreen.tap(cell.x, cell.y);
    await page.waitForTimeout(300);
  }
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).level === 1, null, { timeout: 30000 });
  row.level = await frames(page, since);

  // Back to the menu by reloading, then the language panel up, a language chosen, the panel down.
  await load(page, session.url, true);
  await page.waitForTimeout(1000);
  since = await now(page);
  if (shot && rate === rates[0]) {
    // Straight from the browser's compositor, a quarter of a second into the slide (Playwright's
    // own screenshot waits for frames, and at 4x the panel is at rest by then).
    const button = await objectAt(page, 'ButtonChangeLanguage');
    await page.touchscreen.tap(button.x, button.y);
    await page.waitForTimeout(250);
    const picture = await devtools.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(shot, Buffer.from(picture.data, 'base64'));
  } else {
    await tap(page, 'ButtonChangeLanguage');
  }
  await rest(page, 'fr');
  row.slide = await frames(page, since);
  since = await now(page);
  await tap(page, 'fr');
  await page.waitForTimeout(3000);
  row.language = await frames(page, since);
  await page.evaluate(() => localStorage.setItem('tolvu-lang', 'en'));
  await context.close();

  const bare = await phone(rate);
  await bare.page.goto(session.url + 'bare.html');
  await bare.page.waitForFunction(() => window.firstFrameAt !== undefined);
  await bare.page.waitForTimeout(2000);
  Object.assign(row, await bare.page.evaluate(() => {
    const gaps = drawn.slice(10).map(([at], i, all) => (i + 1 < all.length ? all[i + 1][0] - at : NaN)).filter(Number.isFinite);
    return { bareFirst: firstFrameAt, bare: { times: gaps } };
  }));
  await bare.context.close();
  rows.push(row);
}
await session.browser.close();
session.server.close();

for (const row of rows) {
  console.log(`CPU ${row.rate}x slower, 390x844 at 3x, touch`);
  console.log(`  first drawn frame: cold ${ms(row.cold)} (painted ${ms(row['cold paint'])}), warm ${ms(row.warm)} ` +
    `(painted ${ms(row.paint)}); cold over 4G ${ms(row['cold 4G'])}, over 3G ${ms(row['cold 3G'])}; ` +
    `bare page ${ms(row.bareFirst)}`);
  console.log(`  longest task before the first frame: ${ms(row.task)}`);
  console.log(`  level panel shown: ${summary(row.panel)}`);
  console.log(`  language panel sliding up: ${summary(row.slide)}`);
  console.log(`  language switch, the panel sliding down: ${summary(row.language)}`);
  console.log(`  level by touch: ${summary(row.level)}`);
  console.log(`  touch to screen: median ${ms(quantile(row.level.touches, 0.5))}, worst ${ms(Math.max(...row.level.touches))} ` +
    `(${row.level.touches.length} touches)`);
  console.log(`  bare page redrawing every frame: ${summary(row.bare)}`);
}
