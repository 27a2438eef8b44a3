// The page on a phone held upright, on a tablet and on a phone held sideways:
//   node tests/browser/screens-test.mjs PAGE_DIR [DIR]
//
// Serves PAGE_DIR (build/web/site) on 127.0.0.1 and drives Debian's Chromium with
// playwright-core (tests/browser/harness.mjs):
//   1. a phone held upright (390 x 844): the first tap asks for full screen and then for the
//      landscape lock; the "turn your phone" card covers the whole page and the game stands
//      still behind it; turned sideways, the game goes on where it was, and turned upright in
//      the garage, it pauses there again;
//   2. a tablet held sideways (1024 x 768): a ride started and steered by touch alone;
//   3. a phone held sideways (844 x 390): a ride to its end, the review question over the
//      results, the store's review card drawn in the page and answered by touch, and the
//      answer kept in local storage.
// Screenshots go to DIR (default: the system's temporary folder). Exit 0 when all pass, 1 on
// a failure, 77 (skipped) where Chromium is not installed.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {Checks, GamePage, decodePng, describePicture, findChromium, kSkipped, launchChromium,
        loadPlaywright, sleep} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const {serveFolder} = await import(path.join(here, '..', '..', 'web', 'static-server.mjs'));

const kDeadline = 170_000;  // ms for the whole test
const kMenuWait = 25_000;   // ms for the game to reach its menu

const pageDir = process.argv[2];
const shotDir = process.argv[3] || os.tmpdir();
const checks = new Checks('browser_screens');
const check = checks.check.bind(checks);

async function screenshot(game, name) {
  const file = path.join(shotDir, `browser-${name}.png`);
  const picture = describePicture(decodePng(await game.page.screenshot({path: file})));
  console.log(`screenshot: ${file} (${picture.width}x${picture.height}, ${picture.colours} ` +
              `colours, ${(picture.otherShare * 100).toFixed(1)}% not the commonest)`);
  return picture;
}

// How many frames the game steps in `ms`.
async function framesIn(game, ms) {
  const before = (await game.state()).frame;
  await sleep(ms);
  return (await game.state()).frame - before;
}

// A finger held on a control, and lifted: touch events as the phone's screen sends them.
async function hold(game, name, id) {
  const at = await game.control(name);
  await game.devtools.send('Input.dispatchTouchEvent',
                           {type: 'touchStart', touchPoints: [{x: at.x, y: at.y, id}]});
  return async () => game.devtools.send('Input.dispatchTouchEvent',
                                        {type: 'touchEnd', touchPoints: []});
}

async function phoneUpright(browser, origin) {
  const portrait = {width: 390, height: 844};
  const sideways = {width: 844, height: 390};
  const context = await browser.newContext({viewport: portrait, deviceScaleFactor: 3,
                                            isMobile: true, hasTouch: true});
  // Headless Chromium grants neither full screen nor an orientation lock: what the page asks
  // for is written down instead.
  await context.addInitScript(() => {
    window.zxAsked = [];
    Element.prototype.requestFullscreen = () => {
      window.zxAsked.push('full screen');
      return Promise.resolve();
    };
    ScreenOrientation.prototype.lock = (orientation) => {
      window.zxAsked.push(`lock ${orientation}`);
      return Promise.resolve();
    };
  });
  const game = await GamePage.open(context, checks);
  await game.page.goto(`${origin}/`);
  const loaded =
      await game.waitFor('the game starts upright', (s) => s.page === 'ready', kMenuWait);
  if (!loaded) return;
  await game.tap(195, 422);  // the start overlay's tap
  await game.waitFor('the tap lets the player in', (s) => s.page === 'playing', 5000);
  await sleep(500);
  const asked = await game.evaluate(() => window.zxAsked);
  check(JSON.stringify(asked) === '["full screen","lock landscape"]',
        'the first tap asks for full screen, then for the landscape lock', JSON.stringify(asked));
  const upright = await game.state();
  check(upright.portrait === true, 'held upright, the game says it is upright',
        JSON.stringify(upright));
  check(await framesIn(game, 800) === 0, 'held upright, the game stands still behind the card');
  // The card is all there is to see: one colour covers nearly the whole page.
  const card = await screenshot(game, 'portrait-card');
  check(card.width === 390 * 3 || card.width === 390, 'the screenshot is of the upright page');
  check(card.otherShare < 0.2, 'the card covers the page',
        `${(card.otherShare * 100).toFixed(1)}% of it is not the card's colour`);

  // Turned sideways: the game runs, up to its menu.
  await game.page.setViewportSize(sideways);
  const menu = await game.waitFor('turned sideways, the game goes on to its menu',
                                  (s) => s.portrait === false && s.scene === 'GamePlay' &&
                                         s.screen === 'menu',
                                  kMenuWait);
  if (!menu) return;
  check(true, 'turned sideways, the game goes on to its menu');
  await game.tapControl('SetFakeSceneStore');
  await game.waitForFrames('a finger opens the garage', (s) => s.screen === 'store', 300);
  // Upright again in the garage: paused there, every control under the card.
  await game.page.setViewportSize(portrait);
  await game.waitFor('upright again, the game says so', (s) => s.portrait === true, 3000);
  check(await framesIn(game, 600) === 0, 'upright in the garage, the game stands still');
  const covered = await game.evaluate(() => window.zephyrax.control('Menubackbutton'));
  check(/covered by "TurnPhone/.test(covered.problem || ''),
        'the garage\'s controls are under the card', JSON.stringify(covered));
  await game.page.setViewportSize(sideways);
  const back = await game.waitFor('sideways again, the garage is where it was',
                                  (s) => s.portrait === false && s.screen === 'store', 3000);
  if (back) check(await framesIn(game, 500) > 10, 'sideways again, the game runs on');
  check(game.errors.length === 0, 'no script errors on the upright phone', game.errors.join(' | '));
  await context.close();
}

async function tabletRide(browser, origin) {
  // One pixel to the CSS pixel: a software renderer draws a tablet's two slowly.
  const context = await browser.newContext({viewport: {width: 1024, height: 768},
                                            deviceScaleFactor: 1, isMobile: true,
                                            hasTouch: true});
  const game = await GamePage.open(context, checks);
  await game.page.goto(`${origin}/`);
  if (!await game.waitFor('the tablet reaches the menu', GamePage.atMenu, kMenuWait)) return;
  await game.tap(512, 384);
  await game.waitFor('the tap lets the player in', (s) => s.page === 'playing', 5000);
  await game.tapControl('SetFakeSceneStore');
  await game.waitForFrames('a finger opens the garage', (s) => s.screen === 'store', 300);
  await game.tapControl('CloseTutorialStore');
  await screenshot(game, 'tablet-garage');
  await game.tapControl('ActiveMoto');
  await game.tapControl('CloseTutorialGameplay');
  const riding = await game.waitFor('a finger starts a ride',
                                    (s) => s.screen === 'gameplay' && s.rider && s.rider.speed > 2,
                                    20_000);
  if (!riding) return;
  check(true, `a finger starts a ride (speed ${riding.rider.speed.toFixed(1)})`);
  // Held on the left button, the bike moves left; on the right one, right.
  const start = riding.rider.x;
  let lift = await hold(game, 'ButtonLeft', 1);
  await sleep(700);
  const left = (await game.state()).rider.x;
  await lift();
  check(left < start - 0.3, 'a finger on the left button steers left', `x ${start} -> ${left}`);
  lift = await hold(game, 'ButtonRight', 2);
  await sleep(1200);
  const right = (await game.state()).rider.x;
  await lift();
  check(right > left + 0.3, 'a finger on the right button steers right', `x ${left} -> ${right}`);
  await screenshot(game, 'tablet-ride');
  check(game.errors.length === 0, 'no script errors on the tablet', game.errors.join(' | '));
  await context.close();
}

// The screenshot's colour at page point (x, y), as [r, g, b].
function colourAt(png, scale, x, y) {
  const at = (Math.round(y * scale) * png.width + Math.round(x * scale)) * png.channels;
  return [png.pixels[at], png.pixels[at + 1], png.pixels[at + 2]];
}
const near = (colour, want, by = 40) => colour.every((c, i) => Math.abs(c - want[i]) <= by);
const usable = async (game, name) =>
  !(await game.evaluate((n) => window.zephyrax.control(n), name)).problem;

async function phoneReview(browser, origin) {
  const scale = 2;
  const context = await browser.newContext({viewport: {width: 844, height: 390},
                                            deviceScaleFactor: scale, isMobile: true,
                                            hasTouch: true});
  const game = await GamePage.open(context, checks);
  // A rider who has seen the tutorials, planted from a page with no game on it.
  await game.page.goto(`${origin}/no-game-here`);
  await game.evaluate(() => localStorage.setItem('zephyrax.prefs', JSON.stringify(
      {QB_tutorialstore: 'store', QB_tutorialgameplay: 'gameplay'})));
  await game.page.goto(`${origin}/`);
  if (!await game.waitFor('the sideways phone reaches the menu', GamePage.atMenu,
                          kMenuWait)) {
    return;
  }
  await game.tap(422, 195);
  await game.waitFor('the tap lets the player in', (s) => s.page === 'playing', 5000);
  await game.tapControl('SetFakeSceneStore');
  await game.waitForFrames('a finger opens the garage', (s) => s.screen === 'store', 300);
  await game.tapControl('ActiveMoto');
  const riding = await game.waitFor('the countdown ends and the bike rides',
                                    (s) => s.screen === 'gameplay' && s.rider && s.rider.speed > 2,
                                    20_000);
  if (!riding) return;
  // A wheelie held until the bike tips over ends the ride.
  await game.page.keyboard.down('ArrowUp');
  let asked = false;
  for (const until = Date.now() + 20_000; !asked && Date.now() < until; await sleep(100)) {
    asked = await usable(game, 'Review');
  }
  await game.page.keyboard.up('ArrowUp');
  if (!check(asked, 'the first results of the visit ask for a review')) return;
  check(!await usable(game, 'PlayAgain'), 'the question covers the results\' controls');
  await screenshot(game, 'phone-review-question');

  await game.tapControl('Review');
  await game.control('SetReviewStars4');
  await game.tapControl('SetReviewStars4');
  await sleep(300);
  const stars = await game.control('SetReviewStars4');
  const first = await game.control('SetReviewStars1');
  const submit = await game.control('SubmitStoreReview');
  const picture = await screenshot(game, 'phone-store-card');
  const png = decodePng(fs.readFileSync(path.join(shotDir, 'browser-phone-store-card.png')));
  const step = stars.x - first.x;  // three stars' widths apart
  check(near(colourAt(png, scale, first.x - step / 3, first.y), [255, 255, 255], 10),
        'the store\'s white card is drawn in the page', String(colourAt(png, scale,
                                                                         first.x - step / 3,
                                                                         first.y)));
  check(Math.max(...colourAt(png, scale, 4, first.y)) < 90, 'the game is dimmed beside the card',
        String(colourAt(png, scale, 4, first.y)));
  check(near(colourAt(png, scale, submit.x, submit.y + (submit.y - stars.y) / 10),
             [13, 115, 89]),
        'the submit button is the store\'s green', String(colourAt(png, scale, submit.x,
                                                                      submit.y)));
  check(picture.colours >= 16, 'the card is a picture, not a blank');
  check(!game.consoleLines.some((line) => line.includes('no glyph')),
        'every letter of the card is in the font');

  await game.tapControl('SubmitStoreReview');
  let free = false;
  for (const until = Date.now() + 5000; !free && Date.now() < until; await sleep(100)) {
    free = await usable(game, 'PlayAgain') && !await usable(game, 'SubmitStoreReview');
  }
  check(free, 'submitted, the card closes and the results can be played again');
  const saved = JSON.parse(await game.evaluate(() => localStorage.getItem('zephyrax.prefs')));
  check(saved.inAppReview_DidPlayerReview === 1, 'the answer is kept in local storage',
        JSON.stringify(saved));
  check(game.errors.length === 0, 'no script errors on the sideways phone',
        game.errors.join(' | '));
  await context.close();
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('browser_screens: skipped: Chromium is not installed ' +
                '(tools/bootstrap installs it)');
    return kSkipped;
  }
  if (!pageDir || !fs.existsSync(path.join(pageDir, 'zephyrax_web.js'))) {
    console.log(`FAILED: no page in ${pageDir}: build zephyrax_web with the web preset first`);
    return 1;
  }
  fs.mkdirSync(shotDir, {recursive: true});
  const playwright = await loadPlaywright();
  const server = await serveFolder(pageDir, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchChromium(playwright, chromium);
  const watchdog = setTimeout(() => {
    console.log(`FAILED: the test took longer than ${kDeadline / 1000} s`);
    browser.close().finally(() => process.exit(1));
  }, kDeadline);
  try {
    await phoneUpright(browser, origin);
    await tabletRide(browser, origin);
    await phoneReview(browser, origin);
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
