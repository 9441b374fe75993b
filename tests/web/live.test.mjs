// What the page says to screen readers: its live region is given the level and the score at every
// level panel, in the language the player chose in the game, from the game's own string tables.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { objectAt, open, ROOT, start, tap, winFirstLevel } from './browser.mjs';

const az = JSON.parse(readFileSync(join(ROOT, 'assets', 'strings', 'az.json'), 'utf8'));

let session;
before(async () => { session = await start(); });
after(async () => {
  await session?.browser.close();
  session?.server.close();
});

async function liveText(page, expected) {
  await page.waitForFunction((text) => document.getElementById('tolvu-live').textContent.trim() === text, expected,
    { timeout: 5000 }).catch(() => { });
  return page.evaluate(() => document.getElementById('tolvu-live').textContent.trim());
}

test('the level and the score are said in the language chosen in the settings', async () => {
  const { page } = await open(session.browser, session.url);
  const region = await page.evaluate(() => {
    const live = document.getElementById('tolvu-live');
    return [live.getAttribute('aria-live'), live.getAttribute('aria-atomic'), live.textContent];
  });
  assert.deepEqual(region, ['polite', 'true', '']);

  await tap(page, 'MenuController/TappedSettings');
  await tap(page, 'PanelSettings/TappedLanguage');
  await tap(page, 'rectScrollContent/az');
  await page.waitForFunction(() => ccall('tolvu_object_rect', 'string', ['string'], ['PanelLanguageSelection/mainContainer']) === 'null',
    null, { timeout: 5000 });
  await tap(page, 'PanelSettings/TappedClose');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'az');

  const level = (n) => az.LEVEL_X.replace('{0}', String(n));
  const score = (n) => az.SCORE_X.replace('{0}', String(n));
  const won = await winFirstLevel(page);
  assert.equal(await liveText(page, `${level(2)}. ${score(won.bestScore)}`), `${level(2)}. ${score(won.bestScore)}`);
  assert.notEqual(await objectAt(page, 'PanelLevelStart/UserTappedOK'), null);
});
