// Figures of the browser build, measured in the same headless Chromium as its test: time from
// navigation to the first drawn frame (the menu), and the game's frame time (update and drawing, the
// browser's own compositing apart) on chapter 0's first level, started from the menu by touch, while
// the numbers show and with white squares.
//   node bench/web_figures.mjs [RUNS]        (after scripts/web --build-only; RUNS default 5)
import { board, open, start, startChapter0 } from '../tests/web/browser.mjs';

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
await session.browser.close();
session.server.close();
const format = (values) => `median ${median(values).toFixed(2)} ms, 99th percentile ${percentile(values, 0.99).toFixed(2)} ms`;
console.log(`navigation to first drawn frame (390x844 at 3x): median ${median(firstFrames).toFixed(0)} ms of ${runs} loads`);
console.log(`board frame, numbers shown: ${format(shown)} (${shown.length} frames)`);
console.log(`board frame, white squares: ${format(white)} (${white.length} frames)`);
