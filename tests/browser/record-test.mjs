// A recording of what the player does in the browser (?record), in headless Chromium:
//   node tests/browser/record-test.mjs SITE_DIR
// Checks that
//   1. without ?record the page keeps no recording;
//   2. with it, the player's taps, keys and the canvas's size come back from
//      window.zephyrax.recording() as a script (its seed, clock, screen, saved progress and
//      reminders first) that the headless game plays;
//   3. hiding the page keeps the recording in local storage (zephyrax.recording).
// Exit 0 when all pass, 1 on a failure, 77 (skipped) where Chromium is not installed.

import {Checks, GamePage, runSiteTest} from './harness.mjs';

const kDeadline = 120_000;  // ms for the whole test
const kMenuWait = 25_000;   // ms for the game to reach its menu
const siteDir = process.argv[2];
const checks = new Checks('browser_record');
const check = checks.check.bind(checks);

async function run(browser, origin) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720},
                                            deviceScaleFactor: 1, hasTouch: true});
  const game = await GamePage.open(context, checks);
  await game.page.goto(`${origin}/`);
  if (!await game.waitFor('the game reaches its menu', GamePage.atMenu, kMenuWait)) return;
  check(await game.evaluate(() => window.zephyrax.recording()) === null,
        'without ?record there is no recording');

  await game.page.goto(`${origin}/?record`);
  if (!await game.waitFor('the game reaches its menu', GamePage.atMenu, kMenuWait)) return;
  await game.tap(640, 360);  // the start overlay
  await game.tapControl('SetFakeSceneStore');
  if (!await game.waitFor('the garage opens', (s) => s.screen === 'store', 5000)) return;
  await game.key('ArrowRight');
  // The recorder sees the key when the game's next steps take it.
  const keyedAt = (await game.state()).frame;
  if (!await game.waitFor('the game steps on', (s) => s.frame >= keyedAt + 3, 5000)) return;
  const recording = await game.evaluate(() => window.zephyrax.recording()) || '';
  const lines = recording.split('\n').filter((line) => line && !line.startsWith('#'));
  check(/^seed \d+$/.test(lines[0] || ''), 'the recording starts with its seed', lines[0]);
  // Then how the game started: the clock, the progress kept in local storage, the reminders.
  check(/^now \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(lines[1] || ''),
        'the recording says when the game started', lines[1]);
  check(lines[2] === 'onscreen', 'the recording says a screen showed the game', lines[2]);
  check(/^prefs \{.*\}$/.test(lines[3] || '') && /^reminders \{.*\}$/.test(lines[4] || ''),
        'the recording carries the saved progress and the reminders', recording.slice(0, 400));
  check(lines.includes('resolution 1280x720'), 'the canvas\'s size is recorded');
  for (const line of ['press SetFakeSceneStore', 'release SetFakeSceneStore']) {
    check(lines.includes(line), `the tap on PLAY is recorded (${line})`, recording);
  }
  check(lines.some((line) => line === 'key Right' || line === 'keydown Right'),
        'the key is recorded', recording);
  check(lines.every((line) => /^(seed|now|onscreen|prefs|reminders|wait|press|release|cancel|key|keydown|keyup|tilt|app|resolution)( |$)/.test(line)),
        'every line is a script command', recording);

  await game.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const kept = await game.evaluate(() => localStorage.getItem('zephyrax.recording')) || '';
  check(kept.startsWith(recording.slice(0, 200)) && kept.includes('press SetFakeSceneStore'),
        'hidden, the page keeps the recording in local storage', kept.slice(0, 200));
  check(game.errors.length === 0, 'no script errors on the page', game.errors.join(' | '));
  await context.close();
}

runSiteTest(checks, siteDir, kDeadline, (browser, server) => run(browser, server.origin));
