// Screenshots of the menu and a level in headless Chromium, phone (390x844 at 3x) and desktop
// (1280x800): the game opens at the menu, chapter 0's tile and OK are tapped, the level shows its
// numbers, then its white squares. Before them, the page's loading screen (the packed assets held
// back) and its error screen (the WebAssembly file answered 404).
//   node bench/web_screenshots.mjs [FOLDER]   (after scripts/web --build-only; FOLDER default .)
import { open, start, startChapter0, DESKTOP, PHONE } from '../tests/web/browser.mjs';
const folder = process.argv[2] || '.';
const session = await start();
for (const [name, options] of [['phone', PHONE], ['desktop', DESKTOP]]) {
  const loading = await session.browser.newContext(options);
  const page = await loading.newPage();
  await page.route(/tolvu\.[0-9a-f]+\.data$/, () => {});
  await page.goto(session.url, { waitUntil: 'commit' });
  await page.waitForFunction(() => Number(document.getElementById('tolvu-bar')?.getAttribute('aria-valuenow')) > 0);
  await page.waitForTimeout(300);
  await page.screenshot({ path: `${folder}/web-${name}-loading.png` });
  await loading.close();
  const failing = await session.browser.newContext(options);
  const failed = await failing.newPage();
  await failed.route(/tolvu\.[0-9a-f]+\.wasm$/, (route) => route.fulfill({ status: 404, body: 'not found' }));
  await failed.goto(session.url);
  await failed.waitForFunction(() => !document.getElementById('tolvu-retry').hidden);
  await failed.screenshot({ path: `${folder}/web-${name}-error.png` });
  await failing.close();
}
for (const [name, options] of [['phone', undefined], ['desktop', DESKTOP]]) {
  const { context, page } = await open(session.browser, session.url, options);
  await page.waitForFunction(() => ccall('tolvu_object_rect', 'string', ['string'], ['MenuController/Row_0_Col_0']) !== 'null');
  await page.waitForTimeout(500);
  await page.screenshot({ path: `${folder}/web-${name}-menu.png` });
  await startChapter0(page);
  await page.waitForTimeout(500);
  await page.screenshot({ path: `${folder}/web-${name}-numbers.png` });
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.every((c) => c.white));
  await page.screenshot({ path: `${folder}/web-${name}-white.png` });
  await context.close();
}
await session.browser.close(); session.server.close();
