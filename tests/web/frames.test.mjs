// What the page draws: pictures from copies at their drawn size look as pictures scaled at every
// draw do, a frame that draws only where the screen changed leaves the canvas as a whole redraw
// would, a tap on the board draws again around the cell, not the whole screen, no frame is shown
// before the browser has decoded its pictures (asked for while the game starts), and a screen at
// rest runs no game frame.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { board, open, PHONE, start, startChapter0, tap } from './browser.mjs';

let session;
before(async () => { session = await start(); });
after(async () => {
  await session?.browser.close();
  session?.server.close();
});

// Waits until the page has drawn nothing for a second (copies made, the screen at rest).
// Until a second passes with nothing drawn or waiting to be drawn and no game frame run: work that
// draws nothing (the ads loading, sounds decoding) runs frames a while after the screen has
// settled, the longer the busier the machine.
async function quiet(page) {
  for (let last = ''; ;) {
    const now = await page.evaluate(() => [TolvuWeb.framesDrawn + TolvuWeb.wanted.length, TolvuWeb.framesRun].join());
    if (now === last) return;
    last = now;
    await page.waitForTimeout(1000);
  }
}

// The canvas's pixels as they are now, kept in the page under `name`.
const keep = (page, name) => page.evaluate((key) => {
  const { width, height } = TolvuWeb.canvas;
  window[key] = TolvuWeb.context.getImageData(0, 0, width, height).data;
}, name);

// Draws everything once more, the page's drawing switched as `ways` says for that frame (useCopies,
// useLayer, useFlat), and counts the pixels that differ from those kept by more than `tolerance`
// in any channel.
const redrawnDiffers = (page, kept, ways, tolerance) => page.evaluate(async ([key, switched, within]) => {
  const saved = Object.fromEntries(Object.keys(switched).map((name) => [name, TolvuWeb[name]]));
  Object.assign(TolvuWeb, switched);
  const drawn = TolvuWeb.framesDrawn;
  TolvuWeb.wholeRedraw = true;
  while (TolvuWeb.framesDrawn === drawn) await new Promise(requestAnimationFrame);
  Object.assign(TolvuWeb, saved);
  const { width, height } = TolvuWeb.canvas;
  const now = TolvuWeb.context.getImageData(0, 0, width, height).data, before = window[key];
  let differ = 0;
  for (let i = 0; i < now.length; i += 4)
    if (Math.abs(now[i] - before[i]) > within || Math.abs(now[i + 1] - before[i + 1]) > within ||
        Math.abs(now[i + 2] - before[i + 2]) > within) ++differ;
  return differ;
}, [kept, ways, tolerance]);

test('pictures drawn from their copies look as scaled ones, and a partly drawn frame as a whole one', async () => {
  const { context, page } = await open(session.browser, session.url);
  await quiet(page);
  assert.ok(await page.evaluate(() => TolvuWeb.copiesMade) > 10, 'the menu is drawn from copies');
  await keep(page, 'menu');
  // The copies are made with the filter a scaled draw uses; a tint applied after scaling rather
  // than before rounds a few levels apart.
  assert.equal(await redrawnDiffers(page, 'menu', { useCopies: false }, 8), 0);

  await startChapter0(page);
  const cells = [...(await board(page)).cells].sort((a, b) => a.number - b.number);
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.every((cell) => cell.white));
  await quiet(page);
  const before = await page.evaluate(() => [TolvuWeb.partsDrawn, TolvuWeb.canvas.width * TolvuWeb.canvas.height]);
  // The first square in order is tapped: only the parts of the screen around what changed are drawn.
  await page.evaluate(() => {
    window.parts = [];
    let seen = TolvuWeb.partsDrawn, drawn = TolvuWeb.framesDrawn;
    const watch = () => {
      if (TolvuWeb.framesDrawn !== drawn) parts.push(TolvuWeb.partsDrawn !== seen ? TolvuWeb.partDrawn : -1);
      seen = TolvuWeb.partsDrawn;
      drawn = TolvuWeb.framesDrawn;
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  });
  await page.touchscreen.tap(cells[0].x, cells[0].y);
  await quiet(page);
  const parts = await page.evaluate(() => parts);
  // The frame that shows the tap draws around the cell; those after, around what the board does.
  const part = (area) => area > 0 && area < before[1] / 4;
  assert.ok(parts.length > 2 && part(parts[0]) && parts.filter(part).length > parts.length / 2,
    `pixels drawn by each frame (-1: all): ${parts}`);
  await keep(page, 'tapped');
  // Translucent edges blended inside a clip may round one level apart.
  assert.equal(await redrawnDiffers(page, 'tapped', {}, 1), 0);
  await context.close();
});

test('a panel over a still screen is drawn over a layer of what lies under its dim, as it would be drawn whole', async () => {
  const { context, page } = await open(session.browser, session.url);
  await quiet(page);
  await tap(page, 'ButtonChangeLanguage');
  await quiet(page);
  assert.ok(await page.evaluate(() => TolvuWeb.layersMade > 0 && TolvuWeb.screensCopied > 0),
    'the still menu was copied, and the menu under the panel went into a layer');
  await keep(page, 'panel');
  // The layer began as a copy of the still menu, drawn again where the tapped button changed.
  // Drawn again from the layer, and with everything drawn onto the screen: the same pixels. Parts
  // of one colour filled rather than drawn as pictures differ where a scaled picture's filter
  // takes in its neighbours' pixels at the edges.
  assert.equal(await redrawnDiffers(page, 'panel', {}, 0), 0);
  assert.equal(await redrawnDiffers(page, 'panel', { useLayer: false }, 0), 0);
  assert.equal(await redrawnDiffers(page, 'panel', { useLayer: false, useFlat: false }, 8), 0);
  await context.close();
});

test('the first screen\'s pictures go to the decoder while the game starts, and the first frame waits for them', async () => {
  const context = await session.browser.newContext(PHONE);
  // The browser's decoder holds every picture until the test lets them go.
  await context.addInitScript(() => {
    const decode = window.createImageBitmap.bind(window);
    window.heldPictures = [];
    window.createImageBitmap = (...args) => new Promise((done) => heldPictures.push(() => done(decode(...args))));
  });
  const page = await context.newPage();
  await page.goto(session.url);
  await page.waitForFunction(() => window.TolvuWeb && TolvuWeb.framesRun > 10 && heldPictures.length > 5, null, { timeout: 30000 });
  assert.deepEqual(await page.evaluate(() => [TolvuWeb.framesDrawn, document.getElementById('tolvu-screen').hidden]), [0, false]);
  await page.evaluate(() => heldPictures.forEach((release) => release()));
  await page.waitForFunction(() => TolvuWeb.framesDrawn > 0 && document.getElementById('tolvu-screen').hidden);
  // The frames took most of their pictures from those asked for as the game started; the others
  // are let go, and none that is drawn with them (a picture let go has no pixels left).
  const [taken, left, gone] = await page.evaluate(() => [TolvuWeb.earlyTaken, TolvuWeb.early.size,
    [...TolvuWeb.pictures.values()].filter((picture) => picture.surface && picture.surface.width === 0).length]);
  assert.ok(taken > 10, `${taken} pictures taken from those decoded as the game started`);
  assert.deepEqual([left, gone], [0, 0]);
  await context.close();
});

test('an idle screen runs no game frame until a touch or what is due next, which comes in its time', async () => {
  const { context, page } = await open(session.browser, session.url);
  // The later pictures landing wake the game, as they should; on a busy machine they come late.
  await page.waitForFunction(() => !TolvuWeb.hasLater || TolvuWeb.laterLanded >= 0, null, { timeout: 30000 });
  await quiet(page);
  // The menu at rest: the browser's animation frames go on, the game's do not.
  const ran = () => page.evaluate(() => TolvuWeb.framesRun);
  const before = await ran();
  await page.waitForTimeout(1500);
  assert.ok(await ran() - before <= 2, `${await ran() - before} frames run by the idle menu`);

  // A touch wakes it: the level panel comes up at once.
  await startChapter0(page);
  // While the numbers show nothing changes: the game idles until they are due to turn white.
  const shown = await page.evaluate(() => TolvuWeb.framesRun);
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.every((cell) => cell.white),
    null, { timeout: 10000, polling: 50 });
  const white = await page.evaluate(() => TolvuWeb.framesRun);
  // The half second of quiet frames before idling, and a few more: a clock that did not move on
  // while idle would bring the squares many idle spells later, each after its quiet frames.
  assert.ok(white - shown < 60, `${white - shown} game frames while the numbers showed`);
  // The board at rest idles again, and the first square tapped is taken.
  await quiet(page);
  const squares = await page.evaluate(() => UTF8ToString(_tolvu_board()));
  const first = [...JSON.parse(squares).cells].sort((a, b) => a.number - b.number)[0];
  await page.touchscreen.tap(first.x, first.y);
  await page.waitForFunction((before) => UTF8ToString(_tolvu_board()) !== before, squares);
  await context.close();
});
