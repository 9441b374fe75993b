// Screenshots of the board in headless Chromium, phone (390x844 at 3x) and desktop (1280x800):
//   node bench/web_screenshots.mjs [FOLDER]   (after scripts/web --build-only; FOLDER default .)
import { open, start, DESKTOP } from '../tests/web/browser.mjs';
const folder = process.argv[2] || '.';
const session = await start();
for (const [name, options] of [['phone', undefined], ['desktop', DESKTOP]]) {
  const { context, page } = await open(session.browser, session.url, options);
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.length > 0);
  await page.waitForTimeout(500);
  await page.screenshot({ path: `${folder}/web-${name}-numbers.png` });
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.every((c) => c.white));
  await page.screenshot({ path: `${folder}/web-${name}-white.png` });
  await context.close();
}
await session.browser.close(); session.server.close();
