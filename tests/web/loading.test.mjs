// The page loading and failing as web apps do: a loading screen from the first paint until the
// game's first frame, the pictures the first screen does not draw fetched after it, an error screen with a retry when a file fails or WebAssembly is missing, and
// the game standing still while the tab is hidden (a level in play comes back paused) and going on
// when it comes back from the back-forward cache.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { board, objectAt, open, PHONE, start, startChapter0, tap, visibility, waitForFrames } from './browser.mjs';

let session;
before(async () => { session = await start(); });
after(async () => {
  await session?.browser.close();
  session?.server.close();
});

// What the page's own screen shows: hidden, or its message, progress and whether it offers a retry.
const screen = (page) => page.evaluate(() => {
  const element = document.getElementById('tolvu-screen');
  if (element.hidden) return null;
  return {
    message: document.getElementById('tolvu-message').textContent,
    progress: document.getElementById('tolvu-bar').hidden ? null : Number(document.getElementById('tolvu-bar').getAttribute('aria-valuenow')),
    retry: !document.getElementById('tolvu-retry').hidden,
  };
});

test('the loading screen shows its progress from the first paint and goes at the first frame', async () => {
  const context = await session.browser.newContext(PHONE);
  const page = await context.newPage();
  // The packed assets wait until the test has seen the screen.
  let release;
  const held = new Promise((done) => { release = done; });
  await page.route(/tolvu\.[0-9a-f]+\.data$/, async (route) => { await held; await route.continue(); });
  await page.goto(session.url, { waitUntil: 'commit' });
  await page.waitForFunction(() => document.getElementById('tolvu-screen') !== null);
  const loading = await screen(page);
  assert.equal(loading.message, 'Loading…');
  assert.equal(loading.retry, false);
  // The WebAssembly file arrives on its own and moves the bar, short of the end.
  await page.waitForFunction(() => Number(document.getElementById('tolvu-bar').getAttribute('aria-valuenow')) > 0);
  assert.ok((await screen(page)).progress < 100);
  release();
  await waitForFrames(page, 2);
  assert.equal(await screen(page), null);
  await context.close();
});

test('the first frame does not wait for the later pictures; a screen that needs them waits for them and shows them', async () => {
  const context = await session.browser.newContext(PHONE);
  const page = await context.newPage();
  let release, asked = false;
  const held = new Promise((done) => { release = done; });
  await page.route(/tolvu\.[0-9a-f]+\.later$/, async (route) => { asked = true; await held; await route.continue(); });
  await page.goto(session.url);
  await page.waitForFunction(() => window.TolvuWeb && TolvuWeb.firstFrameAt > 0);
  assert.ok(asked, 'the later pictures were not asked for after the first frame');
  assert.equal(await page.evaluate(() => TolvuWeb.laterPending), true);

  // The board's numbers are not on the first screen: the board is not shown without them, and the
  // game stands still meanwhile, longer than the numbers would have been shown.
  await tap(page, 'MenuController/Row_0_Col_0');
  await tap(page, 'PanelLevelStart/UserTappedOK');
  await page.waitForFunction(() => TolvuWeb.waiting.size > 0);
  const drawnBefore = await page.evaluate(() => TolvuWeb.framesDrawn);
  const blank = await page.screenshot();
  await page.waitForTimeout(5000);
  assert.equal(await page.evaluate(() => TolvuWeb.framesDrawn), drawnBefore, 'a frame was drawn without its pictures');
  release();
  await page.waitForFunction(() => TolvuWeb.laterLanded > 0 && TolvuWeb.waiting.size === 0 && TolvuWeb.decodingPictures === 0 &&
    TolvuWeb.frameLog.some(([at, , drew]) => drew && at > TolvuWeb.laterLanded));
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.length > 0, null, { timeout: 10000 });
  assert.equal((await board(page)).cells.some((square) => square.white), false, 'the numbers were counted down unseen');
  assert.notDeepEqual(await page.screenshot(), blank, 'the board was not drawn once its pictures arrived');
  await context.close();
});

test('a file that fails shows the error screen, and its retry loads the game', async () => {
  for (const file of [/tolvu\.[0-9a-f]+\.wasm$/, /tolvu\.[0-9a-f]+\.data$/, /tolvu\.[0-9a-f]+\.js$/]) {
    const context = await session.browser.newContext(PHONE);
    const page = await context.newPage();
    await page.route(file, (route) => route.fulfill({ status: 404, body: 'not found' }));
    await page.goto(session.url);
    await page.waitForFunction(() => !document.getElementById('tolvu-retry').hidden, null, { timeout: 10000 });
    const failed = await screen(page);
    assert.equal(failed.message, 'The game could not be loaded.', String(file));
    assert.equal(failed.progress, null, String(file));
    assert.equal(failed.retry, true, String(file));
    await page.unroute(file);
    await page.click('#tolvu-retry');
    await waitForFrames(page, 2);
    assert.equal(await screen(page), null, String(file));
    await context.close();
  }
});

test('a browser without WebAssembly is told so, in its language', async () => {
  const context = await session.browser.newContext({ ...PHONE, locale: 'fr-FR' });
  await context.addInitScript(() => { delete window.WebAssembly; });
  const page = await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(new URL(request.url()).pathname));
  await page.goto(session.url);
  await page.waitForFunction(() => !document.getElementById('tolvu-retry').hidden);
  assert.deepEqual(await screen(page),
    { message: 'Ce navigateur ne peut pas lancer le jeu : il n’a pas WebAssembly.', progress: null, retry: true });
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr');
  // Nothing of the game is fetched for a browser that cannot run it (the loader was only preloaded).
  assert.deepEqual(requests.filter((path) => /\.(wasm|data)$/.test(path)), []);
  await context.close();
});

test('the game stands still and its sound is suspended while the tab is hidden', async () => {
  const { context, page } = await open(session.browser, session.url);
  const setVisibility = (state) => visibility(page, state);
  // A touch makes the sound context, as a player's would.
  await page.touchscreen.tap(5, 5);
  await page.waitForFunction(() => TolvuWeb.audio && TolvuWeb.audio.state === 'running');
  await setVisibility('hidden');
  const before = await page.evaluate(() => TolvuWeb.framesRun);
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => TolvuWeb.framesRun), before);
  await page.waitForFunction(() => TolvuWeb.audio.state === 'suspended');
  await setVisibility('visible');
  await page.waitForFunction((n) => TolvuWeb.framesRun > n + 3, before);
  await page.waitForFunction(() => TolvuWeb.audio.state === 'running');
  await context.close();
});

test('a level in play when the tab is hidden comes back paused, its board hidden until resumed', async () => {
  const { context, page } = await open(session.browser, session.url);
  await startChapter0(page);
  await visibility(page, 'hidden');
  await page.waitForTimeout(300);
  await visibility(page, 'visible');
  await page.waitForFunction(() => ccall('tolvu_object_rect', 'string', ['string'], ['PanelPause/TappedResume']) !== 'null',
    null, { timeout: 5000 });
  assert.deepEqual((await board(page)).cells, []);
  await tap(page, 'PanelPause/TappedResume');
  await page.waitForFunction(() => JSON.parse(UTF8ToString(_tolvu_board())).cells.length > 0, null, { timeout: 5000 });
  assert.equal(await objectAt(page, 'PanelPause/TappedResume'), null);
  await context.close();
});

test('a page back from the back-forward cache goes on where it was, keeping the saved files', async () => {
  const { context, page } = await open(session.browser, session.url);
  // The offline copy in place first: a worker that takes the page over meanwhile evicts it.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  await page.evaluate(() => {
    window.stayed = true;
    window.addEventListener('pageshow', (event) => { window.restored = event.persisted; });
  });
  await page.goto(session.url + 'manifest.webmanifest');
  await page.goBack({ waitUntil: 'commit' });
  await page.waitForFunction(() => window.restored !== undefined, null, { timeout: 10000 });
  assert.deepEqual(await page.evaluate(() => [window.stayed, window.restored, TolvuStorage.mode, TolvuLifecycle.suspended]),
    [true, true, 'owner', false]);
  const frames = await page.evaluate(() => TolvuWeb.framesRun);
  await page.waitForFunction((n) => TolvuWeb.framesRun > n + 3, frames);
  const held = await page.evaluate(() => navigator.locks.query().then((state) => state.held.map((lock) => lock.name)));
  assert.deepEqual(held, ['tolvu-storage']);
  await context.close();
});
