// The page as a phone's browser uses it: feedback typed through the text element that lies over the
// field (typing, paste, an input method) reaching a loopback service, the browser's back and
// Escape as the back button, the help video in the browser's own video element, and the sound
// that the first tap already plays.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { DESKTOP, HOST, objectAt, open, PAGE, PHONE, start, tap, visibility, waitForFrames } from './browser.mjs';

let session;
before(async () => { session = await start(); });
after(async () => {
  await session?.browser.close();
  session?.server.close();
});

// A stand-in of the feedback service that another origin's page may call.
async function feedbackService() {
  const bodies = [];
  const server = createServer((request, response) => {
    response.setHeader('Access-Control-Allow-Origin', '*');
    response.setHeader('Access-Control-Allow-Headers', 'Content-Type');
    response.setHeader('Access-Control-Allow-Methods', 'POST');
    if (request.method === 'OPTIONS') return response.writeHead(204).end();
    const parts = [];
    request.on('data', (part) => parts.push(part));
    request.on('end', () => {
      bodies.push(Buffer.concat(parts).toString('utf8'));
      response.writeHead(204).end();
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, bodies, url: `http://127.0.0.1:${server.address().port}/incoming_webhook/sendfeedback` };
}

// The settings file of the page's storage gets `entries`, and the page starts again with them.
async function restartWithSettings(page, entries) {
  await page.evaluate((added) => {
    const file = '/tolvu/config/settings.json';
    let settings = {};
    try { settings = JSON.parse(FS.readFile(file, { encoding: 'utf8' })); } catch { FS.mkdirTree('/tolvu/config'); }
    for (const [key, value] of Object.entries(added)) settings[key] = { type: 'string', value };
    // Saved as the game saves a file: copied at once, then written back to IndexedDB.
    FS.writeFile(file, JSON.stringify(settings));
    TolvuStorage.changed(file);
    TolvuStorage.persisted = 0;
    TolvuStorage.persist();
  }, entries);
  await page.waitForFunction(() => TolvuStorage.persisted > 0 && !TolvuStorage.syncing);
  await page.reload();
  await waitForFrames(page, 5);
}

async function atRest(page, name) {
  let last = null;
  for (let i = 0; i < 100; ++i) {
    const at = await objectAt(page, name);
    if (at && last && at.x === last.x && at.y === last.y) return at;
    last = at;
    await page.waitForTimeout(100);
  }
  throw new Error(`${name}: not shown`);
}

const drawn = (page, text) => page.evaluate((t) => TolvuWeb.textsDrawn.has(t), text);

test('feedback typed, pasted and composed through the text element reaches the service', async (t) => {
  const service = await feedbackService();
  t.after(() => service.server.close());
  const { context, page } = await open(session.browser, session.url);
  const logged = [];
  page.on('console', (message) => logged.push(message.text()));
  await restartWithSettings(page, { 'services.feedbackUrl': service.url, 'Localization.selectedLocale': 'en' });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);

  // Each card grows in place for 0.6 s, its centre already at rest.
  await tap(page, 'TappedRateGame');
  await page.waitForTimeout(700);
  await tap(page, 'buttonLikeNo');
  await page.waitForTimeout(700);
  // No element takes text until the field has the focus; then one lies over the field and has it.
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY');
  const field = await tap(page, 'inputFeedback');
  await page.waitForFunction(() => document.activeElement === TolvuWeb.editor);
  const box = await page.evaluate(() => TolvuWeb.editor.getBoundingClientRect().toJSON());
  assert.ok(Math.abs(box.x + box.width / 2 - field.x) < 2 && Math.abs(box.y + box.height / 2 - field.y) < 2,
    `${JSON.stringify(box)} is not over the field at ${JSON.stringify(field)}`);
  if (process.env.TOLVU_WEB_SHOTS) {
    mkdirSync(process.env.TOLVU_WEB_SHOTS, { recursive: true });
    await page.screenshot({ path: join(process.env.TOLVU_WEB_SHOTS, 'feedback-focused-390x844.png') });
  }

  // A soft keyboard's text, then a paste of the clipboard (its Windows line end made plain).
  await page.keyboard.insertText('Chapter 5 ');
  await page.evaluate(() => navigator.clipboard.writeText('is too\r\nfast, '));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'v', code: 'KeyV', modifiers: 2,
    windowsVirtualKeyCode: 86, commands: ['paste'] });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'v', code: 'KeyV', modifiers: 2, windowsVirtualKeyCode: 86 });
  // An input method shows what it composes after the text, and commits it in one piece.
  await cdp.send('Input.imeSetComposition', { text: 'ca', selectionStart: 2, selectionEnd: 2 });
  await cdp.send('Input.imeSetComposition', { text: 'ça', selectionStart: 2, selectionEnd: 2 });
  await page.waitForFunction(() => TolvuWeb.textsDrawn.has('Chapter 5 is too\nfast, ça'));
  await cdp.send('Input.insertText', { text: 'ça va ?' });
  // Backspace and Enter as on the desktop; the element itself never keeps a character.
  await page.keyboard.press('Backspace');
  await page.keyboard.insertText('!');
  await page.keyboard.press('Enter');
  await page.keyboard.insertText('Merci');
  const typed = 'Chapter 5 is too\nfast, ça va !\nMerci';
  await page.waitForFunction((t) => TolvuWeb.textsDrawn.has(t), typed);
  if (process.env.TOLVU_WEB_SHOTS)
    await page.screenshot({ path: join(process.env.TOLVU_WEB_SHOTS, 'feedback-typed-390x844.png') });
  assert.equal(await page.evaluate(() => TolvuWeb.editor.value), '');
  assert.equal(await drawn(page, 'Chapter 5 is too\nfast, ça va ?ça va ?'), false, 'the committed text came twice');
  // The keyboard opening scrolls nothing.
  assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);

  // A tap outside the field takes the focus, and the element, away.
  await tap(page, 'buttonFeedbackOK');
  await page.waitForFunction(() => TolvuWeb.editor.style.display === 'none' && document.activeElement !== TolvuWeb.editor);
  for (let i = 0; i < 200 && !logged.includes('All OK'); ++i) await page.waitForTimeout(50);
  assert.equal(service.bodies.length, 1, logged.join('\n'));
  assert.equal(JSON.parse(service.bodies[0]).content, typed);
  assert.ok(logged.includes('Status Code: 204'), logged.join('\n'));
  await context.close();
});

test('the browser\'s back and Escape close the topmost panel, and a back in the menu leaves the page', async () => {
  const panelShown = (page) => objectAt(page, 'PanelLevelStart/UserTappedOK').then((at) => at !== null);
  for (const [options, back] of [[PHONE, (page) => page.goBack()], [DESKTOP, (page) => page.keyboard.press('Escape')]]) {
    const { context, page } = await open(session.browser, session.url);
    const game = page.url();
    for (let round = 0; round < 2; ++round) {
      await tap(page, 'MenuController/Row_0_Col_0');
      await atRest(page, 'PanelLevelStart/UserTappedOK');
      await back(page);
      for (let i = 0; i < 100 && await panelShown(page); ++i) await page.waitForTimeout(50);
      assert.equal(await panelShown(page), false, `round ${round}: the panel is still shown`);
      assert.equal(page.url(), game);
      // The history entry is put back after the game answered.
      await page.waitForTimeout(200);
    }
    if (options === PHONE) {
      // Nothing is open in the menu: the game would quit, and the page goes back where it came from.
      await back(page);
      await page.waitForURL('about:blank');
    }
    await context.close();
  }
});

test('the help video plays in the browser\'s video element, a touch ends it, and it plays offline once fetched', async () => {
  // Requests of the page itself, not answered by the service worker, so that one can be refused.
  const { context, page } = await open(session.browser, session.url, { ...PHONE, serviceWorkers: 'block' });
  const logged = [];
  page.on('console', (message) => logged.push(message.text()));
  const video = () => page.evaluate(() => {
    const element = document.querySelector('video');
    return element && { time: element.currentTime, paused: element.paused, width: element.clientWidth };
  });

  // A video the page cannot have is what the desktop does with a file it cannot play: logged, over.
  await page.route('**/video/ChimpTolvi.mp4', (route) => route.fulfill({ status: 404 }));
  await tap(page, 'TappedHelp');
  for (let i = 0; i < 100 && !logged.some((line) => line.includes('Video:')); ++i) await page.waitForTimeout(50);
  assert.deepEqual(logged.filter((line) => line.includes('Video:')),
    ['Video: cannot play /assets/ChimpTolvi.mp4: the page has no video/ChimpTolvi.mp4 (404)']);
  assert.equal(await video(), null);
  await page.unroute('**/video/ChimpTolvi.mp4');

  for (const offline of [false, true]) {
    await context.setOffline(offline);
    await tap(page, 'TappedHelp');
    await page.waitForFunction(() => { const v = document.querySelector('video'); return v && v.currentTime > 0.3; },
      null, { timeout: 15000 });
    const playing = await video();
    assert.equal(playing.paused, false);
    assert.equal(playing.width, 390, 'over the whole page');
    // A hidden tab stands still, the video with it, and goes on when shown again.
    await visibility(page, 'hidden');
    assert.equal((await video()).paused, true);
    await visibility(page, 'visible');
    await page.waitForFunction(() => !document.querySelector('video').paused, null, { timeout: 5000 });
    // A touch anywhere ends it, and reaches nothing underneath.
    await page.touchscreen.tap(200, 200);
    await page.waitForFunction(() => document.querySelector('video') === null, null, { timeout: 5000 });
    assert.equal(await objectAt(page, 'PanelLevelStart/UserTappedOK'), null);
  }
  assert.equal(logged.filter((line) => line.includes('Video:')).length, 1);
  await context.close();
});

// (Headless Chromium lets sound start without a gesture whatever its switches say, so only the
// decoding ahead of the first tap shows here.)
test('every sound is decoded before the first tap, and the first tap plays its sound beside the music', async () => {
  const { context, page } = await open(session.browser, session.url);
  // Seven effects, eight pitched copies of the number blip and the two music loops.
  await page.waitForFunction(() => TolvuWeb.sounds.size === 17 && [...TolvuWeb.sounds.values()].every((sound) => sound.buffer));
  // The page holds the sounds' Ogg Vorbis copies only, each decoded to its WAV's samples (the
  // browser's decoder may leave out the last few milliseconds of a short one's silent tail).
  const decoded = await page.evaluate(() => [...TolvuWeb.sounds].map(([path, sound]) =>
    [path, sound.buffer.length, sound.buffer.sampleRate, Array.from(sound.buffer.getChannelData(0).subarray(0, 2000))]));
  assert.equal(decoded.length, 17);
  for (const [path, length, rate, head] of decoded) {
    assert.match(path, /^\/assets\/Sounds\/\w+\.ogg$/);
    const wave = readFileSync(join(HOST, 'assets', 'Sounds', basename(path, '.ogg') + '.wav'));
    const data = wave.indexOf('data') + 8;
    const frames = wave.readUInt32LE(data - 4) / wave.readUInt16LE(32);
    assert.equal(rate, wave.readUInt32LE(24), path);
    assert.ok(length <= frames && length >= frames - 256, `${path}: ${length} samples of ${frames}`);
    // A loop shorter than its WAV would jump where it comes round.
    if (path.includes('/Music')) assert.equal(length, frames, `${path}: the loop decodes whole`);
    let error = 0, energy = 0;
    head.forEach((sample, i) => {
      const original = wave.readInt16LE(data + 2 * i) / 32768;
      error += (sample - original) ** 2;
      energy += original ** 2;
    });
    assert.ok(error < 0.05 * energy, `${path}: error ${error} against ${energy}`);
  }
  const sounding = () => page.evaluate(() => [...TolvuWeb.channels.values()]
    .filter((channel) => channel.node !== null).map((channel) => (channel.loop ? 'loop' : 'effect')).sort());
  // Only the menu's music may sound before the first tap: this browser lets a page play without a
  // gesture, where a phone's waits for the tap and the music starts with it.
  assert.deepEqual((await sounding()).filter((kind) => kind !== 'loop'), []);
  await tap(page, 'MenuController/Row_0_Col_0');
  await page.waitForFunction(() => [...TolvuWeb.channels.values()].filter((channel) => channel.node !== null).length >= 2);
  assert.deepEqual(await sounding(), ['effect', 'loop'], 'the tap plays its sound beside the music');
  await context.close();
});

// A stand-in of the catalogue service: `games` as its list, and each game's picture file (and its
// name and description, when it has them).
async function catalogueService(games) {
  const server = createServer((request, response) => {
    response.setHeader('Access-Control-Allow-Origin', '*');
    const url = new URL(request.url, 'http://127.0.0.1');
    if (url.pathname === '/incoming_webhook/rawdata') {
      return response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(games.map((game, row) => ({
        _id: game.id, version: { $numberInt: '1' }, rowid: { $numberInt: String(row + 1) },
        ios: 'itms-apps://apps.example.com/app/id1', android: `market://details?id=com.example.${game.id}`,
        data: { en: { name: game.name ?? `Game ${row}`, detail: game.detail ?? 'A game of the same maker.' } },
      }))));
    }
    const game = games.find((each) => each.id === url.searchParams.get('_id'));
    if (url.pathname !== '/incoming_webhook/image' || !game) return response.writeHead(404).end();
    const inner = game.picture.toString('base64');
    response.writeHead(200, { 'Content-Type': 'application/json' })
      .end(JSON.stringify({ $binary: { base64: Buffer.from(inner).toString('base64'), subType: '00' } }));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, base: `http://127.0.0.1:${server.address().port}/incoming_webhook` };
}

test('a store\'s long name and description are drawn on their card cut with an ellipsis', async (t) => {
  const name = 'Tide Cards: Solitaire by the Sea of Evening Stars and Silver Moons';
  const detail = 'A patience game that follows the tides: the sea deals the cards, the moon turns them over, ' +
    'and each harbour you clear opens a new shore for the fleet to sail to.';
  const service = await catalogueService([{ id: 'tide', picture: readFileSync(join(PAGE, 'icon-512.png')), name, detail }]);
  t.after(() => service.server.close());
  const { context, page } = await open(session.browser, session.url);
  await restartWithSettings(page, { 'services.catalogueListUrl': `${service.base}/rawdata`,
    'services.catalogueImageUrl': `${service.base}/image`, 'Localization.selectedLocale': 'en' });
  await tap(page, 'buttonZVGames', 20000);
  await page.waitForTimeout(1500);
  const texts = await page.evaluate(() => [...TolvuWeb.textsDrawn]);
  for (const whole of [name, detail]) {
    assert.ok(!texts.includes(whole), `drawn whole: ${whole}`);
    const cut = texts.filter((text) => text.endsWith('…') && whole.startsWith(text.slice(0, -1)));
    assert.equal(cut.length, 1, JSON.stringify(texts));
    assert.equal(whole[cut[0].length - 1], ' ', `a word left out whole: ${cut[0]}`);
  }
  await context.close();
});

test('catalogue pictures of any format the browser decodes are shown and cached, and the list is cut at its view', async (t) => {
  const folder = mkdtempSync(join(tmpdir(), 'tolvu-web-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const png = readFileSync(join(PAGE, 'icon-512.png'));
  const picture = (format) => {
    const file = join(folder, `picture.${format}`);
    execFileSync('ffmpeg', ['-nostdin', '-loglevel', 'error', '-y', '-i', join(PAGE, 'icon-512.png'), file]);
    return readFileSync(file);
  };
  // Six games overflow the list's view on a phone held upright.
  const games = [['jpeg', picture('jpg')], ['webp', picture('webp')], ['png', png], ['two', png], ['three', png],
    ['four', png]].map(([id, file]) => ({ id, picture: file }));
  const service = await catalogueService(games);
  t.after(() => service.server.close());
  const { context, page } = await open(session.browser, session.url);
  const logged = [];
  page.on('console', (message) => logged.push(message.text()));
  await restartWithSettings(page, { 'services.catalogueListUrl': `${service.base}/rawdata`,
    'services.catalogueImageUrl': `${service.base}/image`, 'Localization.selectedLocale': 'en' });
  await tap(page, 'buttonZVGames', 20000);
  const cached = () => page.evaluate(() => {
    try { return FS.readdir('/tolvu/data/zvgames/images').filter((name) => name.endsWith('.png')).sort(); } catch { return []; }
  });
  for (let i = 0; i < 100 && (await cached()).length < games.length; ++i) await page.waitForTimeout(100);
  assert.deepEqual(await cached(), games.map((game) => `${game.id}_en.png`).sort(), logged.join('\n'));
  assert.deepEqual(logged.filter((line) => line.includes('is not used') || line.includes('not cached')), []);
  // The cache keeps each file as it came.
  for (const game of games) {
    const kept = await page.evaluate((name) => [...FS.readFile(`/tolvu/data/zvgames/images/${name}_en.png`)], game.id);
    assert.ok(Buffer.from(kept).equals(game.picture), game.id);
  }

  // Below the list's view and above the line under it, the cards further down would show where the
  // mask did not cut them: the page there is the panel's background, as at its edge.
  await page.waitForTimeout(1000);
  const pixels = await page.evaluate(() => {
    const ratio = window.devicePixelRatio;
    const at = (x, y) => [...TolvuWeb.context.getImageData(Math.round(x * ratio), Math.round(y * ratio), 1, 1).data].join();
    return [730, 746, 753, 760].map((y) => [at(195, y), at(3, y)]);
  });
  // The fourth card shows down to the view's lower edge (740), and nothing of it below.
  assert.notEqual(pixels[0][0], pixels[0][1], JSON.stringify(pixels));
  for (const [inside, edge] of pixels.slice(1)) assert.equal(inside, edge, JSON.stringify(pixels));

  // At the next start the cached files go through the same decoders, none downloaded again.
  await page.reload();
  await waitForFrames(page, 5);
  logged.length = 0;
  await tap(page, 'buttonZVGames', 20000);
  await page.waitForTimeout(1500);
  assert.deepEqual(logged.filter((line) => line.includes('not used') || line.includes('/incoming_webhook/image')), []);
  await context.close();
});
