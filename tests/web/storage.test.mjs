// The page's saved files: a level won is kept by a page closed right after it, a save made while
// the one before is still being written to IndexedDB is kept too, a second tab plays without saving
// and says so, and a browser without IndexedDB plays on memory and says so.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { objectAt, open, PHONE, recordConsole, start, tap, waitForFrames, board, winFirstLevel } from './browser.mjs';

const GAME_ERRORS = ['ERROR: no address is set'];
const SECOND_TAB = 'warning: Progress in /tolvu/data is in use by another instance of the game; this one plays without saving';

let session;
before(async () => { session = await start(); });
after(async () => {
  await session?.browser.close();
  session?.server.close();
});

// The notice over the game: its kind and text, or null when none shows.
const notice = (page) => page.evaluate(() => {
  const element = document.getElementById('tolvu-notice');
  return element && !element.hidden ? { kind: element.dataset.kind, text: element.firstChild.textContent } : null;
});

// A file of the folders as IndexedDB holds it (Emscripten's IDBFS: one database per mount point),
// as text, or null.
const storedText = (page, path) => page.evaluate((path) => new Promise((done, failed) => {
  const request = indexedDB.open('/tolvu');
  request.onerror = () => failed(request.error);
  request.onsuccess = () => {
    const get = request.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(path);
    get.onsuccess = () => {
      request.result.close();
      done(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
    };
    get.onerror = () => failed(get.error);
  };
}), path);

const journal = (page) => page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('tolvu-journal:')));

test('a page closed 100 ms after a won level keeps it, though IndexedDB did not have it yet', async () => {
  const context = await session.browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.goto(session.url);
  await waitForFrames(page, 5);
  const won = await winFirstLevel(page);
  await page.waitForTimeout(100);
  await page.close();

  const next = await context.newPage();
  next.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await next.goto(session.url);
  await waitForFrames(next, 5);
  const kept = await board(next);
  assert.equal(kept.bestScore, won.bestScore);
  assert.equal(kept.hazelnuts, won.hazelnuts);
  // Once IndexedDB has caught up, the synchronous copies are let go.
  await next.waitForFunction(() => TolvuStorage.persisted > 0 && !TolvuStorage.syncing, null, { timeout: 5000 });
  assert.deepEqual(await journal(next), []);
  assert.deepEqual(errors, GAME_ERRORS.concat(GAME_ERRORS));
  await context.close();
});

test('a save made while the one before is still being written to IndexedDB survives a reload', async () => {
  const { context, page } = await open(session.browser, session.url);
  await page.waitForFunction(() => !TolvuStorage.syncing);
  // The test holds the store in a transaction of its own: the page's write of the first save waits.
  await page.evaluate(() => new Promise((done) => {
    const request = indexedDB.open('/tolvu');
    request.onsuccess = () => {
      const store = request.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
      window.holding = true;
      const spin = () => { if (window.holding) store.get('').onsuccess = spin; else request.result.close(); };
      spin();
      done();
    };
  }));
  await tap(page, 'MenuController/buttonSound');
  await page.waitForFunction(() => TolvuStorage.syncing && Object.keys(localStorage).some((key) => key.endsWith('settings.json')));
  const won = await winFirstLevel(page);
  // The game's last save of the level is made while the first write still waits.
  await page.evaluate(() => new Promise((done) => {
    let last = TolvuStorage.sequence;
    const timer = setInterval(() => {
      if (TolvuStorage.sequence !== last) { last = TolvuStorage.sequence; return; }
      clearInterval(timer);
      done();
    }, 1500);
  }));
  assert.ok(await page.evaluate(() => TolvuStorage.syncing), 'the first write is still under way');
  await page.evaluate(() => { window.holding = false; });
  // Both saves reach IndexedDB: nothing is left only in the synchronous copy.
  await page.waitForFunction(() => !TolvuStorage.syncing && !Object.keys(localStorage).some((key) => key.startsWith('tolvu-journal:')),
    null, { timeout: 10000 });
  assert.match(await storedText(page, '/tolvu/config/settings.json'), /"soundOn"\D*0/);

  const saved = await board(page);
  assert.equal(saved.bestScore, won.bestScore);
  await page.reload();
  await waitForFrames(page, 5);
  const reloaded = await board(page);
  assert.deepEqual([reloaded.bestScore, reloaded.hazelnuts], [saved.bestScore, saved.hazelnuts]);
  await context.close();
});

test('a second tab plays without saving and says so; the first keeps the folder and asks to keep it', async () => {
  const context = await session.browser.newContext(PHONE);
  await context.addInitScript(() => {
    window.persistAsked = 0;
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => { ++window.persistAsked; return persist(); };
  });
  const first = await context.newPage();
  await first.goto(session.url);
  await waitForFrames(first, 5);
  assert.equal(await notice(first), null);
  await first.waitForFunction(() => window.persistAsked === 1);

  const second = await context.newPage();
  const lines = recordConsole(second);
  await second.goto(session.url);
  await waitForFrames(second, 5);
  assert.ok(lines.includes(SECOND_TAB), lines.join('\n'));
  assert.deepEqual(await notice(second), { kind: 'guest', text: 'The game is open in another tab: what you play here is not saved.' });
  // The second tab's changes stay in its own memory: no copy, no write to IndexedDB.
  await tap(second, 'MenuController/buttonSound');
  await second.waitForTimeout(300);
  assert.deepEqual(await journal(second), []);
  assert.equal(await second.evaluate(() => TolvuStorage.persisted), 0);
  assert.equal(await second.evaluate(() => window.persistAsked), 0);

  // The first still saves.
  await tap(first, 'MenuController/buttonSound');
  await first.waitForFunction(() => TolvuStorage.persisted > 0 && !TolvuStorage.syncing, null, { timeout: 5000 });
  await context.close();
});

test('without IndexedDB the game plays on memory and says that progress is not kept', async () => {
  const context = await session.browser.newContext(PHONE);
  await context.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); });
  const page = await context.newPage();
  const lines = recordConsole(page);
  await page.goto(session.url);
  await waitForFrames(page, 5);
  assert.notEqual(await objectAt(page, 'MenuController/Row_0_Col_0'), null);
  assert.equal((await notice(page)).kind, 'memory');
  assert.ok(lines.includes('warning: tolvu: IndexedDB is not available; progress lasts until the page closes'), lines.join('\n'));
  assert.deepEqual(lines.filter((line) => line.startsWith('error:')), GAME_ERRORS.map((line) => `error: ${line}`));
  await context.close();
});

test('a save that IndexedDB refuses is shown to the player, and its copy is kept for the next start', async () => {
  const context = await session.browser.newContext(PHONE);
  const page = await context.newPage();
  const lines = recordConsole(page);
  await page.goto(session.url);
  await waitForFrames(page, 5);
  await page.waitForFunction(() => !TolvuStorage.syncing);
  // The browser's storage is full from now on.
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  });
  await tap(page, 'MenuController/buttonSound');
  await page.waitForFunction(() => document.getElementById('tolvu-notice')?.dataset.kind === 'refused');
  assert.deepEqual(await notice(page),
    { kind: 'refused', text: 'Progress could not be saved: the browser refused the storage, or it is full.' });
  assert.ok(lines.some((line) => line.startsWith('warning: tolvu: the saved files could not be stored in IndexedDB')), lines.join('\n'));
  assert.ok((await journal(page)).includes('tolvu-journal:/tolvu/config/settings.json'));
  await context.close();
});
