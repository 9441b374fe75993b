// Shared set-up of the browser tests: the built page on a loopback server, and the system's
// Chromium (found on PATH, or named by CHROMIUM) driven by playwright-core. The tests play on the
// test build of the page (build/web-test), the same game with hooks that tell where the board's
// numbers are; what players get (build/web) is checked to have none.
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../tools/webserve/serve.mjs';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const PAGE = process.env.TOLVU_WEB_TEST_PAGE || join(ROOT, 'build', 'web-test');
export const PLAYER_PAGE = process.env.TOLVU_WEB_PAGE || join(ROOT, 'build', 'web');
// The desktop build whose assets and stand-in the page's build took (scripts/web's TOLVU_HOST_PRESET).
export const HOST = join(ROOT, 'build', process.env.TOLVU_HOST_PRESET || 'dev');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  throw new Error('no chromium on PATH (Debian package chromium); set CHROMIUM to its path');
}

export async function start(folder = PAGE, options = {}) {
  const server = await serve(folder, 0, options);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    // The back-forward cache as players have it (Playwright turns it off by default).
    ignoreDefaultArgs: ['--disable-back-forward-cache'],
    // This machine's network is closed: the browser's own background connections only fail.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return { server, browser, url: `http://127.0.0.1:${server.address().port}/` };
}

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };

// A page of the game with everything the console said (errors apart) recorded.
export async function open(browser, url, options = PHONE) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) => errors.push(`failed request: ${request.url()}`));
  await page.goto(url);
  await waitForFrames(page, 5);
  return { context, page, errors };
}

// What the page's console said, errors and warnings apart, as "type: text".
export function recordConsole(page) {
  const lines = [];
  page.on('console', (message) => lines.push(`${message.type()}: ${message.text()}`));
  return lines;
}

export async function waitForFrames(page, count) {
  await page.waitForFunction((n) => window.TolvuWeb && TolvuWeb.framesDrawn > 0 && TolvuWeb.framesRun >= n, count,
    { timeout: 30000 });
}

export async function board(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(_tolvu_board())));
}

// The centre in CSS pixels of the active object of that name ("PanelLevelStart/UserTappedOK"), or null.
export async function objectAt(page, name) {
  return JSON.parse(await page.evaluate((n) => ccall('tolvu_object_rect', 'string', ['string'], [n]), name));
}

// Taps an object as a finger (or the mouse) would, once it is active and has come to rest (panels slide in).
export async function tap(page, name, timeout = 10000) {
  const until = Date.now() + timeout;
  let last = null;
  for (;;) {
    const at = await objectAt(page, name);
    if (at && last && at.x === last.x && at.y === last.y) {
      // A touch on a touch screen, a click elsewhere, as the player's own would be.
      if (await page.evaluate(() => navigator.maxTouchPoints > 0)) await page.touchscreen.tap(at.x, at.y);
      else await page.mouse.click(at.x, at.y);
      return at;
    }
    if (Date.now() > until) throw new Error(`${name}: not active and at rest within ${timeout} ms`);
    last = at;
    await page.waitForTimeout(100);
  }
}

// Opens chapter 0's first level from the menu by touch: its tile, then OK on the level panel.
export async function startChapter0(page) {
  await tap(page, 'MenuController/Row_0_Col_0');
  await tap(page, 'PanelLevelStart/UserTappedOK');
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.length > 0, null, { timeout: 10000 });
}

// Plays chapter 0's first level from the menu to its end, as a player who remembers every number;
// answers the board once the next level is up and the best score counted (the won level saved).
export async function winFirstLevel(page) {
  await startChapter0(page);
  const order = [...(await board(page)).cells].sort((a, b) => a.number - b.number);
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.every((cell) => cell.white),
    null, { timeout: 10000 });
  for (const cell of order) {
    await page.touchscreen.tap(cell.x, cell.y);
    await page.waitForTimeout(150);
  }
  await page.waitForFunction(() => {
    const shown = JSON.parse(UTF8ToString(_tolvu_board()));
    return shown.level === 1 && shown.bestScore > 0;
  }, null, { timeout: 5000 });
  return board(page);
}

// The tab hidden or shown, as the browser tells the page.
export function visibility(page, state) {
  return page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}
