// The browser build in headless Chromium: node tests/browser/page-test.mjs SITE_DIR [PNG]
//
// Serves SITE_DIR (build/web/site) with web/serve, drives Debian's Chromium with
// playwright-core (tests/browser/harness.mjs), and checks that
//   1. the game comes compressed (Brotli), the WebAssembly as application/wasm, and the
//      times to the start overlay and to the menu are printed;
//   2. the page reaches the game's menu and a tap lets the player in and the sound out;
//   3. what it shows is a picture, not a blank canvas (the screenshot goes to PNG);
//   4. the progress is in local storage under "zephyrax.prefs", as prefs.json's text;
//   5. a finger, a key, the mouse and the motion sensor reach the game, and a ride starts,
//      whose frames a second and step and drawing times are printed;
//   6. a hidden page pauses the game and leaves its reminders under "zephyrax.notifications";
//   7. the service worker keeps the game: a second visit downloads nothing, and with the
//      network cut the game still reaches its menu and a ride;
//   8. a damaged stored text is kept aside, reported, and replaced by a good one;
//   9. the back key in the menu ends the game;
//  10. the canvas draws at most two pixels per CSS pixel, and one or two when told.
// Exit 0 when all pass, 1 on a failure, 77 (skipped) where Chromium is not installed.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {Checks, GamePage, decodePng, describePicture, findChromium, kSkipped, showsAPicture,
        sleep, withServedSite} from './harness.mjs';

const kDeadline = 120_000;  // ms for the whole test
const kMenuWait = 25_000;   // ms for the game to reach its menu
const kStorageKey = 'zephyrax.prefs';
const kNotificationsKey = 'zephyrax.notifications';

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

// The game's own files, whose answers the test reads.
const kGameFiles = ['/zephyrax_web.js', '/zephyrax_web.wasm', '/zephyrax_web.data'];

// 1. How the page came: compressed, with the right types, and how soon it showed.
async function checkDelivery(game, responses, menu) {
  for (const file of kGameFiles) {
    const response = responses.get(file);
    if (!check(response, `the page downloads ${file}`)) continue;
    const headers = await response.allHeaders();
    check(headers['content-encoding'] === 'br', `${file} comes compressed with Brotli`,
          `Content-Encoding: ${headers['content-encoding']}`);
    check(Boolean(headers.etag) && headers['cache-control'] === 'no-cache',
          `${file} has an ETag to revalidate`, `${headers.etag} / ${headers['cache-control']}`);
  }
  const wasm = responses.get('/zephyrax_web.wasm');
  if (wasm) {
    const type = (await wasm.allHeaders())['content-type'];
    check(type === 'application/wasm', 'the WebAssembly comes as application/wasm', type);
  }
  check(!game.consoleLines.some((line) => line.includes('falling back to ArrayBuffer')),
        'the WebAssembly compiles while it downloads (streaming)');
  const {overlay, start, firstFrame, menu: menuAt} = menu.timings;
  const ms = (t) => `${t?.toFixed(0)} ms`;
  console.log(`timings: the start overlay ${ms(overlay)}, the game's start ${ms(start)}, its ` +
              `first frame ${ms(firstFrame)}, the menu ${ms(menuAt)} after the request (aims: ` +
              `the overlay within 1000 ms, the menu within 2000 ms)`);
  check(overlay > 0 && menuAt > overlay, 'the page shows its overlay, then the menu',
        JSON.stringify(menu.timings));
}

// 5. A ride's figures: frames drawn a second, the time of a step and of a frame's drawing.
async function rideFigures(game) {
  await sleep(1000);  // a whole second of riding for the figures
  const before = await game.state();
  await sleep(3000);
  const after = await game.state();
  const seconds = 3;
  const fps = (after.drawn - before.drawn) / seconds;
  console.log(`ride: ${fps.toFixed(1)} frames a second drawn (${after.fps.toFixed(1)} in the ` +
              `last second), a step of the game ${after.stepMs.toFixed(2)} ms, drawing a frame ` +
              `${after.drawMs.toFixed(2)} ms, ${after.pixelRatio} canvas pixels per CSS pixel`);
  check(fps > 0 && after.stepMs > 0, 'the ride runs and says how fast');
}

async function run(browser, server) {
  const origin = server.origin;
  const context = await browser.newContext({viewport: {width: 1280, height: 720},
                                            deviceScaleFactor: 1, hasTouch: true});
  const game = await GamePage.open(context, checks);
  const responses = new Map();
  game.page.on('response', (response) => {
    const address = new URL(response.url());
    if (address.origin === origin) responses.set(address.pathname, response);
  });
  const open = async (what = 'the game reaches its menu') => {
    await game.page.goto(`${origin}/`);
    return game.waitFor(what, GamePage.atMenu, kMenuWait);
  };
  const toScreen = async (what, screen) => {
    if (await game.waitFor(what, (s) => s.screen === screen, 5000)) check(true, what);
  };
  // Menu, garage, the bike's first ride past its tutorial page: the scene drawn.
  const ride = async (how) => {
    await game.clickControl('SetFakeSceneStore');
    await toScreen(`${how}: the garage button opens the garage`, 'store');
    await game.clickControl('ActiveMoto');
    await toScreen(`${how}: the bike in the garage starts a ride`, 'gameplay');
    const riding = await game.waitFor(`${how}: the ride draws its scene`, (s) => s.shapes > 0,
                                      5000);
    if (riding) check(true, `${how}: the ride draws its scene (${riding.shapes} shapes)`);
    return riding;
  };

  // 1, 2. The menu, then the player's tap on the start overlay.
  const menu = await open();
  if (!menu) return;
  check(true, `the game reaches its menu (frame ${menu.frame}, audio ${menu.audio})`);
  await checkDelivery(game, responses, menu);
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

  // 3. A picture, not a blank canvas.
  await screenshot(game, screenshotFile, 'the screenshot shows a picture');

  // 4. The progress in local storage, as prefs.json's text.
  const saved = await game.evaluate((key) => localStorage.getItem(key), kStorageKey);
  let savedObject = null;
  try { savedObject = JSON.parse(saved); } catch {}
  check(savedObject && typeof savedObject === 'object' && 'QB_mymotos' in savedObject,
        'the progress is saved in local storage', `found ${JSON.stringify(saved)}`);

  // 5. Input: each way a player reaches the game, checked by what the game does next.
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
  // A ride with the mouse: the scene drawn through WebGL 2 under the HUD.
  if (await ride('the mouse')) {
    await sleep(2000);
    await screenshot(game, screenshotFile.replace(/\.png$/, '') + '-ride.png',
                     'the ride shows a picture');
    // Past the first ride's tutorial page, riding.
    await game.clickControl('CloseTutorialGameplay');
    if (await game.waitFor('the tutorial page and the countdown give way to the ride',
                           (s) => s.run === 'play', 8000)) {
      await rideFigures(game);
    }
  }

  // 6. The page hidden (another tab, the home screen) pauses the game; shown, it goes on.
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
  // The reminders scheduled as the game went to the background; cancelled as it comes back.
  const pendingReminders = async () => {
    const text = await game.evaluate((key) => localStorage.getItem(key), kNotificationsKey);
    try {
      return JSON.parse(text).pending.length;
    } catch {
      return `no schedule (${text})`;
    }
  };
  const whileHidden = await pendingReminders();
  check(whileHidden === 8, `a hidden page leaves 8 reminders in "${kNotificationsKey}"`,
        `found ${whileHidden}`);
  await setHidden(false);
  if (await game.waitFor('the game goes on when the page shows again',
                         (s) => s.frame >= afterHidden + 20, 5000)) {
    check(true, 'the game goes on when the page shows again');
  }
  const shownAgain = await pendingReminders();
  check(shownAgain === 0, 'the page shown again cancels the reminders', `found ${shownAgain}`);

  // 7. The service worker has kept the game: the next visit downloads nothing, and with the
  // network cut the game still starts and rides.
  const kept = await game.evaluate(async () => {
    const worker = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('zephyrax-')));
    return {active: Boolean(worker.active), files: (await cache.keys()).map((r) => r.url)};
  });
  check(kept.active && kept.files.length >= 5, 'the service worker keeps the game\'s files',
        JSON.stringify(kept));
  const answered = server.answers.length;
  if (await open('a second visit reaches the menu')) {
    const again = server.answers.slice(answered);
    const downloaded = again.filter((a) => a.bytes > 0);
    console.log(`second visit: ${again.length} requests to the server, ` +
                `${downloaded.reduce((n, a) => n + a.bytes, 0)} bytes downloaded`);
    check(downloaded.length === 0, 'a second visit downloads nothing',
          downloaded.map((a) => `${a.path} ${a.bytes}`).join(', '));
  }
  await context.setOffline(true);
  const offlineMenu = await open('offline, the game reaches its menu');
  if (offlineMenu) {
    check(true, 'offline, the game reaches its menu');
    await game.page.mouse.click(640, 360);
    if (await game.waitFor('offline, a click lets the player in', (s) => s.page === 'playing',
                           5000)) {
      await ride('offline');
    }
  }
  await context.setOffline(false);

  // 8. A damaged stored text: kept aside, reported, replaced. It is planted from another
  // page of the same origin, so that no running game saves over it first.
  const damaged = '{"QB_coins": 12';
  await game.page.goto(`${origin}/no-game-here`);
  await game.evaluate(([key, text]) => localStorage.setItem(key, text), [kStorageKey, damaged]);
  game.consoleLines.length = 0;
  if (!await open()) return;
  // The good text goes in at once; the garage's keys join it once the garage is built, which
  // may be a few frames after the menu shows: as many as the game takes, however slow.
  const storedTexts = () => game.evaluate(() => {
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      all[key] = localStorage.getItem(key);
    }
    return all;
  });
  const withGarage = async () => {
    const all = await storedTexts();
    return (all[kStorageKey] || '').includes('QB_mymotos') ? all : null;
  };
  const stored = await game.waitWhileRunning(null, withGarage, 600) || await storedTexts();
  const asideKeys = Object.keys(stored).filter((k) => k.startsWith(kStorageKey + '.damaged-'));
  check(asideKeys.length === 1 && stored[asideKeys[0]] === damaged,
        'the damaged text is kept aside under its own key', JSON.stringify(Object.keys(stored)));
  let replaced = null;
  try { replaced = JSON.parse(stored[kStorageKey]); } catch {}
  check(replaced && 'QB_mymotos' in replaced, 'a good text replaces the damaged one',
        JSON.stringify(stored[kStorageKey]));
  check(game.consoleLines.some((line) => line.includes('is damaged') && line.includes(asideKeys[0])),
        'the damage is reported in the console', game.consoleLines.slice(-5).join(' | '));

  // 9. The back key in the menu quits; the page then offers another ride.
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

// 10. A phone's screen of three pixels per CSS pixel: the canvas draws at most two, and
// exactly one or two when the player says so (?pixels=, kept for the next visits).
async function pixels(browser, origin) {
  const context = await browser.newContext({viewport: {width: 844, height: 390},
                                            deviceScaleFactor: 3, hasTouch: true, isMobile: true});
  const game = await GamePage.open(context, checks);
  const canvasRatio = () => game.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return canvas.width / canvas.getBoundingClientRect().width;
  });
  for (const [address, setting, most] of [['/', 'auto', 2], ['/?pixels=1x', '1x', 1],
                                          ['/', '1x', 1], ['/?pixels=2x', '2x', 2]]) {
    await game.page.goto(`${origin}${address}`);
    const menu = await game.waitFor(`the menu at ${address}`, GamePage.atMenu, kMenuWait);
    if (!menu) continue;
    const ratio = await canvasRatio();
    const exact = setting === 'auto' ? ratio <= most + 0.01 : Math.abs(ratio - most) < 0.01;
    check(menu.pixels === setting && exact,
          `at ${address} the canvas draws ${ratio.toFixed(2)} pixels per CSS pixel (${setting})`,
          `setting ${menu.pixels}, ratio ${ratio}`);
  }
  await context.close();
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('browser_page: skipped: Chromium is not installed (tools/bootstrap installs it)');
    return kSkipped;
  }
  if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html')) ||
      !fs.existsSync(path.join(pageDir, 'sw.js'))) {
    console.log(`FAILED: no site in ${pageDir}: build zephyrax_site with the web preset first`);
    return 1;
  }
  await withServedSite(chromium, pageDir, kDeadline, async (browser, server) => {
    await run(browser, server);
    await pixels(browser, server.origin);
  });
  return checks.summary();
}

main().then((code) => process.exit(code), (error) => {
  console.log(`FAILED: ${error.stack || error}`);
  process.exit(1);
});
