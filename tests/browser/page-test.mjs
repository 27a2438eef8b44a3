// The browser build in headless Chromium: node tests/browser/page-test.mjs PAGE_DIR [PNG]
//
// Serves PAGE_DIR (build/web/web) on 127.0.0.1, drives Debian's Chromium with playwright-core
// (tests/browser/harness.mjs), and checks that
//   1. the page reaches the game's menu and a tap lets the player in and the sound out;
//   2. what it shows is a picture, not a blank canvas (the screenshot goes to PNG);
//   3. the progress is in local storage under "zephyrax.prefs", as prefs.json's text;
//   4. a finger, a key, the mouse and the motion sensor reach the game, and a ride starts;
//   5. a hidden page pauses the game;
//   6. a damaged stored text is kept aside, reported, and replaced by a good one;
//   7. the back key in the menu ends the game.
// Exit 0 when all pass, 1 on a failure, 77 (skipped) where Chromium is not installed.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {Checks, GamePage, decodePng, describePicture, findChromium, kSkipped, launchChromium,
        loadPlaywright, showsAPicture, sleep} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const {serveFolder} = await import(path.join(here, '..', '..', 'web', 'static-server.mjs'));

const kDeadline = 120_000;  // ms for the whole test
const kMenuWait = 25_000;   // ms for the game to reach its menu
const kStorageKey = 'zephyrax.prefs';

const pageDir = process.argv[2];
const screenshotFile = process.argv[3] || path.join(os.tmpdir(), 'zephyrax-browser-page.png');
const checks = new Checks('browser_page');
const check = checks.check.bind(checks);

async function screenshot(game, file, what) {
  const bytes = await game.page.screenshot({path: file});
  const picture = describePicture(decodePng(bytes));
  console.log(`screenshot: ${file} (${picture.width}x${picture.height}, ${picture.colours} ` +
              `colours, ${(picture.otherShare * 100).toFixed(1)}% not the commonest)`);
  check(showsAPicture(picture), what, 'a blank or single-colour canvas');
}

async function run(browser, origin) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720},
                                            deviceScaleFactor: 1, hasTouch: true});
  const game = await GamePage.open(context, checks);
  const open = async () => {
    await game.page.goto(`${origin}/`);
    return game.waitFor('the game reaches its menu', GamePage.atMenu, kMenuWait);
  };

  // 1. The menu, then the player's tap on the start overlay.
  const menu = await open();
  if (!menu) return;
  check(true, `the game reaches its menu (frame ${menu.frame}, audio ${menu.audio})`);
  // A browser holds the sound (Web Audio) suspended until the player's gesture lets it out.
  const soundBefore = menu.sound;
  await game.tap(640, 360);  // a finger on the start overlay, as on a phone
  const playing = await game.waitFor('a tap lets the player in and the game runs on',
                                     (s) => s.page === 'playing' && s.frame >= menu.frame + 30,
                                     10_000);
  if (playing) check(true, 'a tap lets the player in and the game runs on');
  const soundAfter = (await game.state()).sound;
  check(soundAfter === 'running', `the tap lets the sound out (${soundBefore} before it)`,
        `the sound is ${soundAfter}`);

  // 2. A picture, not a blank canvas.
  await screenshot(game, screenshotFile, 'the screenshot shows a picture');

  // 3. The progress in local storage, as prefs.json's text.
  const saved = await game.evaluate((key) => localStorage.getItem(key), kStorageKey);
  let savedObject = null;
  try { savedObject = JSON.parse(saved); } catch {}
  check(savedObject && typeof savedObject === 'object' && 'QB_mymotos' in savedObject,
        'the progress is saved in local storage', `found ${JSON.stringify(saved)}`);

  // 4. Input: each way a player reaches the game, checked by what the game does next.
  const toScreen = async (what, screen) => {
    if (await game.waitFor(what, (s) => s.screen === screen, 5000)) check(true, what);
  };
  await game.tapControl('SetFakeSceneStore');
  await toScreen('a finger on the garage button opens the garage', 'store');
  // The first visit's tutorial page is open on top: the back key closes it first.
  await game.control('CloseTutorialStore');
  await game.key('Escape');
  let pageOpen = true;
  for (const until = Date.now() + 3000; pageOpen && Date.now() < until; await sleep(100)) {
    pageOpen = !(await game.evaluate(() => window.zephyrax.control('CloseTutorialStore'))).problem;
  }
  const stayed = (await game.state()).screen === 'store';
  check(!pageOpen && stayed, 'the back key closes the garage page first, in the garage',
        `page open: ${pageOpen}, still in the garage: ${stayed}`);
  await game.key('Escape');
  await toScreen('the back key leaves the garage for the menu', 'menu');
  // The sensor reads the push against gravity: with the right side 30 degrees down,
  // x = -g sin 30 in m/s², and the game must see a tilt of +0.5.
  const motion = (x, y) => game.evaluate(([gx, gy]) => window.dispatchEvent(new DeviceMotionEvent(
      'devicemotion', {accelerationIncludingGravity: {x: gx, y: gy, z: 0}})), [x, y]);
  await motion(-4.903325, 8.4928);
  if (await game.waitFor('tilting right gives the game a tilt to the right',
                         (s) => Math.abs(s.tilt - 0.5) < 0.01, 3000)) {
    check(true, 'tilting right gives the game a tilt to the right');
  }
  await motion(0, 9.80665);
  await game.clickControl('SetFakeSceneStore');
  await toScreen('a mouse click on the garage button opens the garage', 'store');
  // A ride: the scene drawn through WebGL 2 under the HUD.
  await game.clickControl('ActiveMoto');
  await toScreen('the bike in the garage starts a ride', 'gameplay');
  const riding = await game.waitFor('the ride draws its scene', (s) => s.shapes > 0, 5000);
  if (riding) check(true, `the ride draws its scene (${riding.shapes} shapes)`);
  await sleep(2000);
  await screenshot(game, screenshotFile.replace(/\.png$/, '') + '-ride.png',
                   'the ride shows a picture');

  // 5. The page hidden (another tab, the home screen) pauses the game; shown, it goes on.
  const setHidden = (hidden) => game.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', {value: true, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hiddenAt = (await game.state()).frame;
  await sleep(600);
  const afterHidden = (await game.state()).frame;
  check(afterHidden - hiddenAt <= 1, 'a hidden page pauses the game',
        `${afterHidden - hiddenAt} frames ran while hidden`);
  await setHidden(false);
  if (await game.waitFor('the game goes on when the page shows again',
                         (s) => s.frame >= afterHidden + 20, 5000)) {
    check(true, 'the game goes on when the page shows again');
  }

  // 6. A damaged stored text: kept aside, reported, replaced. It is planted from another
  // page of the same origin, so that no running game saves over it first.
  const damaged = '{"QB_coins": 12';
  await game.page.goto(`${origin}/no-game-here`);
  await game.evaluate(([key, text]) => localStorage.setItem(key, text), [kStorageKey, damaged]);
  game.consoleLines.length = 0;
  if (!await open()) return;
  const stored = await game.evaluate(() => {
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      all[key] = localStorage.getItem(key);
    }
    return all;
  });
  const asideKeys = Object.keys(stored).filter((k) => k.startsWith(kStorageKey + '.damaged-'));
  check(asideKeys.length === 1 && stored[asideKeys[0]] === damaged,
        'the damaged text is kept aside under its own key', JSON.stringify(Object.keys(stored)));
  let replaced = null;
  try { replaced = JSON.parse(stored[kStorageKey]); } catch {}
  check(replaced && 'QB_mymotos' in replaced, 'a good text replaces the damaged one',
        JSON.stringify(stored[kStorageKey]));
  check(game.consoleLines.some((line) => line.includes('is damaged') && line.includes(asideKeys[0])),
        'the damage is reported in the console', game.consoleLines.slice(-5).join(' | '));

  // 7. The back key in the menu quits; the page then offers another ride.
  await game.page.mouse.click(640, 360);
  if (await game.waitFor('a click lets the player in again', (s) => s.page === 'playing', 5000)) {
    await game.key('Escape');
    if (await game.waitFor('the back key in the menu ends the game',
                           (s) => s.page === 'ended' && s.ended === true, 5000)) {
      check(true, 'the back key in the menu ends the game');
    }
  }
  check(game.errors.length === 0, 'no script errors on the page', game.errors.join(' | '));
  await context.close();
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('browser_page: skipped: Chromium is not installed (tools/bootstrap installs it)');
    return kSkipped;
  }
  if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html')) ||
      !fs.existsSync(path.join(pageDir, 'zephyrax_web.js'))) {
    console.log(`FAILED: no page in ${pageDir}: build zephyrax_web with the web preset first`);
    return 1;
  }
  const playwright = await loadPlaywright();
  const server = await serveFolder(pageDir, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchChromium(playwright, chromium);
  // Everything stops within kDeadline: the browser, the server.
  const watchdog = setTimeout(() => {
    console.log(`FAILED: the test took longer than ${kDeadline / 1000} s`);
    browser.close().finally(() => process.exit(1));
  }, kDeadline);
  try {
    await run(browser, origin);
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    server.close();
    server.closeAllConnections?.();
  }
  return checks.summary();
}

main().then((code) => process.exit(code), (error) => {
  console.log(`FAILED: ${error.stack || error}`);
  process.exit(1);
});
