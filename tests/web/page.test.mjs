// The page in headless Chromium: it loads and opens at the chapter menu, chapter 0's first level is
// started and played by touches on the canvas, the progress survives a reload (IndexedDB) even offline (the service worker), every
// language's text is drawn, and the console shows no error but the one the game itself logs.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { board, objectAt, open, ROOT, start, tap, waitForFrames } from './browser.mjs';

// The game logs this itself: the page has no catalogue service configured, as on the desktop.
const GAME_ERRORS = ['ERROR: no address is set'];

let session;
before(async () => { session = await start(); });
after(async () => {
  await session?.browser.close();
  session?.server.close();
});

test('a level played by touch is kept across a reload, offline too', async () => {
  const { context, page, errors } = await open(session.browser, session.url);
  // The canvas has the phone's pixels: 390x844 points at 3 pixels a point.
  assert.deepEqual(await page.evaluate(() => [TolvuWeb.canvas.width, TolvuWeb.canvas.height]), [1170, 2532]);
  await page.evaluate(() => navigator.serviceWorker.ready);

  // The game opens at the menu, with no board; the player taps chapter 0's tile, then OK.
  await tap(page, 'MenuController/Row_0_Col_0');
  assert.equal((await board(page)).cells.length, 0);
  assert.equal(await objectAt(page, 'NoSuchObject'), null);
  await tap(page, 'PanelLevelStart/UserTappedOK');
  // Watch the numbers while they show, then tap the white squares in ascending order.
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.length > 0, null, { timeout: 10000 });
  const shown = await board(page);
  assert.equal(shown.level, 0);
  assert.equal(shown.hazelnuts, 0);
  const order = [...shown.cells].sort((a, b) => a.number - b.number);
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.every((cell) => cell.white),
    null, { timeout: 10000 });
  // The white squares stand still: frames run, but the page is not drawn again (once it has drawn
  // the squares from their copies at their size).
  await page.waitForFunction(() => !TolvuWeb.copying && TolvuWeb.wanted.length === 0 && TolvuWeb.redraw.length === 0);
  await page.evaluate(() => new Promise(requestAnimationFrame));
  const idle = await page.evaluate(() => new Promise((done) => {
    const before = [TolvuWeb.framesDrawn, TolvuWeb.framesRun];
    setTimeout(() => done([TolvuWeb.framesDrawn - before[0], TolvuWeb.framesRun - before[1]]), 400);
  }));
  assert.equal(idle[0], 0, `${idle[0]} of ${idle[1]} idle frames drawn`);
  assert.ok(idle[1] > 3, `${idle[1]} frames run`);
  for (const cell of order) {
    await page.touchscreen.tap(cell.x, cell.y);
    await page.waitForTimeout(150);
  }
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).level === 1, null, { timeout: 5000 });
  const won = await board(page);
  assert.ok(won.bestScore > 0, JSON.stringify(won));
  await page.waitForFunction(() => TolvuStorage.persisted > 0 && !TolvuStorage.syncing, null, { timeout: 5000 });

  await context.setOffline(true);
  await page.reload();
  await waitForFrames(page, 5);
  // The reloaded page opens at the menu again, with the progress kept.
  assert.notEqual(await objectAt(page, 'MenuController/Row_0_Col_0'), null);
  const reloaded = await board(page);
  assert.equal(reloaded.bestScore, won.bestScore);
  assert.equal(reloaded.hazelnuts, won.hazelnuts);
  assert.deepEqual(errors, GAME_ERRORS.concat(GAME_ERRORS));
  await context.close();
});

test('the text of every language is drawn by the page, with a glyph for every character', async () => {
  const { context, page, errors } = await open(session.browser, session.url);
  for (const locale of ['en', 'az', 'fr', 'it', 'tr', 'zh']) {
    const table = JSON.parse(readFileSync(join(ROOT, 'assets', 'strings', `${locale}.json`), 'utf8'));
    const texts = Object.values(table).filter((value) => typeof value === 'string' && value.trim());
    const result = await page.evaluate((strings) => {
      // A character no font has is drawn as the box of an unassigned code point.
      const font = TolvuWeb.fontOf(48, false);
      const picture = (text) => {
        const canvas = document.createElement('canvas');
        canvas.width = 64;
        canvas.height = 64;
        const context = canvas.getContext('2d');
        context.font = font;
        context.fillStyle = '#fff';
        context.textBaseline = 'middle';
        context.fillText(text, 4, 32);
        return context.getImageData(0, 0, 64, 64).data.join();
      };
      const missing = picture('\u0378');
      const characters = new Set([...strings.join('')].filter((c) => c.trim() && !/[{}0-9]/.test(c)));
      const boxes = [...characters].filter((c) => picture(c) === missing);
      const blank = strings.filter((text) => {
        const block = TolvuWeb.renderText(text, 48, false, 600, 1, 1);
        const pixels = block.surface.getContext('2d').getImageData(0, 0, block.width, block.height).data;
        for (let i = 3; i < pixels.length; i += 4) if (pixels[i] > 0) return false;
        return true;
      });
      return { characters: characters.size, boxes, blank };
    }, texts);
    assert.ok(result.characters > 10, locale);
    assert.deepEqual(result.boxes, [], locale);
    assert.deepEqual(result.blank, [], locale);
  }
  assert.deepEqual(errors, GAME_ERRORS);
  await context.close();
});

test('lines break after the browser\'s words, keep punctuation with its word and end on no lone character', async () => {
  const { context, page, errors } = await open(session.browser, session.url);
  const cases = [
    // text, the string whose width the line may take, the lines
    ['Try again later', 'Try again', ['Try again', 'later']],
    ['abcabcabcab', 'abcabc', ['abcabc', 'abcab']],
    ['按顺序点击方块', '按顺序点击方', ['按顺序点击', '方块']],
    ['请稍后再试。', '请稍后再试', ['请稍后', '再试。']],
    ['点击「开始」', '点击「开始', ['点击', '「开始」']],
  ];
  const laid = await page.evaluate((all) => {
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = TolvuWeb.fontOf(28, false);
    const lines = all.map(([text, widest]) =>
      TolvuWeb.wrapLines(measure, text, Math.ceil(measure.measureText(widest).width)));
    // A long text laid out whole: every character kept, in order.
    const long = 'Remember where the numbers were. 记住数字的位置，然后按顺序点击方块。'.repeat(2000);
    const wrapped = TolvuWeb.wrapLines(measure, long, 300);
    return { lines, kept: wrapped.join('').replace(/ /g, '') === long.replace(/ /g, ''), count: wrapped.length };
  }, cases);
  assert.deepEqual(laid.lines, cases.map((c) => c[2]));
  assert.ok(laid.kept);
  assert.ok(laid.count > 2000, `${laid.count} lines`);
  assert.deepEqual(errors, GAME_ERRORS);
  await context.close();
});
