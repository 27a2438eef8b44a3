// The progress in the browser's local storage, in headless Chromium:
//   node tests/browser/storage-test.mjs SITE_DIR
// Checks that
//   1. a second tab of the site runs no game while the first has it, and says so; with the
//      first one closed, a reload plays;
//   2. a stored text holding a lone surrogate loads without damage and saves back with it as
//      it was;
//   3. a damaged stored text of three million characters keeps its first mebibyte aside, the
//      rest dropped (and said), and the store saves a good text in its place;
//   4. a storage that refuses to save puts "Progress is not being saved" on the screen, until
//      it saves again.
// Exit 0 when all pass, 1 on a failure, 77 (skipped) where Chromium is not installed.

import fs from 'node:fs';
import path from 'node:path';

import {Checks, GamePage, findChromium, kSkipped, sleep, withServedSite} from './harness.mjs';

const kDeadline = 150_000;  // ms for the whole test
const kMenuWait = 25_000;   // ms for the game to reach its menu
const kStorageKey = 'zephyrax.prefs';
const siteDir = process.argv[2];
const checks = new Checks('browser_storage');
const check = checks.check.bind(checks);

// Every key and text of the site's local storage, read from a page without the game.
async function storedTexts(game, origin) {
  await game.page.goto(`${origin}/no-game-here`);
  return game.evaluate(() => {
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      all[key] = localStorage.getItem(key);
    }
    return all;
  });
}

// Plants `text` as the stored progress from a page without the game, so that no game saves
// over it first.
async function plant(game, origin, text) {
  await game.page.goto(`${origin}/no-game-here`);
  await game.evaluate(([key, value]) => {
    localStorage.clear();
    localStorage.setItem(key, value);
  }, [kStorageKey, text]);
}

async function openGame(game, origin) {
  await game.page.goto(`${origin}/`);
  return game.waitFor('the game reaches its menu', GamePage.atMenu, kMenuWait);
}

async function twoTabs(context, origin) {
  const first = await GamePage.open(context, checks);
  if (!await openGame(first, origin)) return;
  const second = await GamePage.open(context, checks);
  await second.page.goto(`${origin}/`);
  const elsewhere = await second.waitFor('a second tab runs no game',
                                         (s) => s.page === 'elsewhere', 10_000);
  if (elsewhere) {
    const said = await second.evaluate(() => document.getElementById('start-text').textContent);
    check(said.includes('open in another tab'), 'the second tab says where the game is', said);
    check(elsewhere.frame === undefined, 'the second tab loaded no game',
          JSON.stringify(elsewhere));
  }
  await first.page.close();
  // The closed tab's lock goes with its document, a moment after the tab closes.
  for (const until = Date.now() + 5000; Date.now() < until;) {
    await second.page.reload();
    await sleep(300);
    if ((await second.state().catch(() => null))?.page !== 'elsewhere') break;
  }
  if (await openGame(second, origin)) check(true, 'with the first tab closed, a reload plays');
  await second.page.close();
}

async function loneSurrogate(game, origin) {
  const nickname = 'R\uD83Cder';  // half of a pair, alone
  await plant(game, origin, `{"QB_coins": 40, "nickname": "${nickname}"}`);
  game.consoleLines.length = 0;
  if (!await openGame(game, origin)) return;
  await game.tap(640, 360);
  await game.tapControl('SetFakeSceneStore');  // the garage's first visit saves
  await game.waitFor('the garage opens', (s) => s.screen === 'store', 5000);
  const stored = await storedTexts(game, origin);
  const saved = stored[kStorageKey] || '';
  check(saved.includes(`"nickname": "${nickname}"`), 'the lone surrogate is saved back as it was',
        JSON.stringify(saved.slice(0, 200)));
  check(saved.includes('"QB_tutorialstore"'), 'the store saved after the garage opened');
  check(!Object.keys(stored).some((k) => k.startsWith(kStorageKey + '.damaged-')),
        'the text with a lone surrogate is not taken for damaged',
        JSON.stringify(Object.keys(stored)));
}

async function hugeDamage(game, origin) {
  const damaged = '{"QB_coins": 12, "junk": "' + 'x'.repeat(3_000_000 - 26);
  await plant(game, origin, damaged);
  game.consoleLines.length = 0;
  if (!await openGame(game, origin)) return;
  const state = await game.state();
  check(!state.notice, 'the store saves again after the damage', state.notice);
  const stored = await storedTexts(game, origin);
  const aside = Object.keys(stored).filter((k) => k.startsWith(kStorageKey + '.damaged-'));
  check(aside.length === 1 && stored[aside[0]] === damaged.slice(0, 1024 * 1024),
        'the first mebibyte of the damaged text is kept aside', JSON.stringify(aside));
  let replaced = null;
  try { replaced = JSON.parse(stored[kStorageKey]); } catch {}
  check(replaced && 'QB_mymotos' in replaced, 'a good text replaces the damaged one');
  check(game.consoleLines.some((line) => line.includes('the rest dropped')),
        'the dropped rest is reported', game.consoleLines.slice(-3).join(' | '));
}

async function refusedSave(game, origin) {
  await plant(game, origin, '{}');
  if (!await openGame(game, origin)) return;
  await game.tap(640, 360);
  await game.evaluate(() => {
    window.zxSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function() {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  await game.tapControl('SetFakeSceneStore');  // the garage's first visit saves
  const said = (s) => (s.notice || '').startsWith('Progress is not being saved: ');
  const refused = await game.waitFor('a refused save is said on the screen', said, 5000);
  if (refused) check(true, `a refused save is said on the screen ("${refused.notice}")`);
  await game.evaluate(() => { Storage.prototype.setItem = window.zxSetItem; });
  if (await game.waitFor('the notice goes once the storage saves again', (s) => s.notice === '',
                         5000)) {
    check(true, 'the notice goes once the storage saves again');
  }
}

async function run(browser, origin) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720},
                                            deviceScaleFactor: 1, hasTouch: true});
  await twoTabs(context, origin);
  const game = await GamePage.open(context, checks);
  await loneSurrogate(game, origin);
  await hugeDamage(game, origin);
  await refusedSave(game, origin);
  check(game.errors.length === 0, 'no script errors on the page', game.errors.join(' | '));
  await context.close();
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('browser_storage: skipped: Chromium is not installed (tools/bootstrap installs it)');
    return kSkipped;
  }
  if (!siteDir || !fs.existsSync(path.join(siteDir, 'sw.js'))) {
    console.log(`FAILED: no site in ${siteDir}: build zephyrax_site with the web preset first`);
    return 1;
  }
  await withServedSite(chromium, siteDir, kDeadline,
                       (browser, server) => run(browser, server.origin));
  return checks.summary();
}

main().then((code) => process.exit(code), (error) => {
  console.log(`FAILED: ${error.stack || error}`);
  process.exit(1);
});
