// The browser build in headless Chromium: node tests/browser/page-test.mjs PAGE_DIR [PNG]
//
// Serves PAGE_DIR (build/web/web) on 127.0.0.1, drives a fresh Chromium over its DevTools
// pipe (no WebSocket, no npm), and checks that
//   1. the page reaches the game's menu and a tap lets the player in;
//   2. what it shows is a picture, not a blank canvas (the screenshot goes to PNG);
//   3. the progress is in local storage under "zephyrax.prefs", as prefs.json's text;
//   4. a finger, a key, the mouse and the motion sensor reach the game, and a ride starts;
//   5. a damaged stored text is kept aside, reported, and replaced by a good one.
// Exit 0 when all pass, 1 on a failure, 77 (skipped) where Chromium is not installed.
// Everything stops within kDeadline: the browser, the server, the temporary profile.

import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const {serveFolder} = await import(path.join(here, '..', '..', 'web', 'static-server.mjs'));

const kDeadline = 50_000;   // ms for the whole test
const kMenuWait = 25_000;   // ms for the game to reach its menu
const kStorageKey = 'zephyrax.prefs';
const kSkipped = 77;

const pageDir = process.argv[2];
const screenshotFile = process.argv[3] || path.join(os.tmpdir(), 'zephyrax-browser-page.png');

function findChromium() {
  for (const name of [process.env.CHROMIUM, 'chromium', 'chromium-browser'].filter(Boolean)) {
    const found = spawnSync('/bin/sh', ['-c', `command -v "${name}"`], {encoding: 'utf8'});
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- The DevTools protocol over --remote-debugging-pipe: JSON messages ended by NUL on fd 3
// (to the browser) and fd 4 (from it).
class DevTools {
  constructor(browser) {
    this.toBrowser = browser.stdio[3];
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let pending = Buffer.alloc(0);
    browser.stdio[4].on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end; (end = pending.indexOf(0)) >= 0; pending = pending.subarray(end + 1)) {
        this.receive(JSON.parse(pending.subarray(0, end).toString('utf8')));
      }
    });
  }
  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!call) return;
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
    } else {
      for (const listen of this.listeners) listen(message);
    }
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    this.toBrowser.write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, {resolve, reject, method}));
  }
}

// --- PNG: enough of a reader for Chromium's screenshots (8-bit RGB or RGBA, not interlaced).
function decodePng(bytes) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
        throw new Error(`unexpected PNG format (depth ${depth}, colour ${colour})`);
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return {width, height, channels, pixels};
}

// How much of the picture differs from its commonest colour, and how many colours it has.
function describePicture(png) {
  const counts = new Map();
  const total = png.width * png.height;
  for (let i = 0; i < total; ++i) {
    const at = i * png.channels;
    // Colours to 4 bits a channel: anti-aliasing must not pass for a picture.
    const key = ((png.pixels[at] >> 4) << 8) | ((png.pixels[at + 1] >> 4) << 4) | (png.pixels[at + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const commonest = Math.max(...counts.values());
  return {width: png.width, height: png.height, colours: counts.size, otherShare: 1 - commonest / total};
}

// --- The test.
const failures = [];
let passed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    ++passed;
    console.log(`ok: ${what}`);
  } else {
    failures.push(what);
    console.log(`FAILED: ${what}${detail ? ` (${detail})` : ''}`);
  }
  return ok;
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

  const server = await serveFolder(pageDir, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zephyrax-chromium-'));
  const flags = [
    '--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--no-default-browser-check', `--user-data-dir=${profile}`,
    '--remote-debugging-pipe', '--window-size=1280,720', '--mute-audio',
  ];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = spawn(chromium, [...flags, 'about:blank'],
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
  let browserLog = '';
  browser.stderr.on('data', (chunk) => { browserLog = (browserLog + chunk).slice(-4000); });
  const exited = new Promise((resolve) => browser.once('exit', resolve));
  const stopAll = async () => {
    if (browser.exitCode === null) {
      browser.kill('SIGTERM');
      await Promise.race([exited, sleep(3000)]);
      if (browser.exitCode === null) browser.kill('SIGKILL');
    }
    server.close();
    server.closeAllConnections?.();
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 5, retryDelay: 200});
  };

  const watchdog = setTimeout(() => {
    console.log(`FAILED: the test took longer than ${kDeadline / 1000} s`);
    if (browserLog) console.log(`Chromium said:\n${browserLog}`);
    stopAll().finally(() => process.exit(1));
  }, kDeadline);

  try {
    const tools = new DevTools(browser);
    // The first tab may open a moment after the browser answers.
    let pageTarget = null;
    for (const until = Date.now() + 10_000; !pageTarget && Date.now() < until; await sleep(100)) {
      const {targetInfos} = await tools.send('Target.getTargets');
      pageTarget = targetInfos.find((t) => t.type === 'page');
    }
    if (!pageTarget) throw new Error('Chromium opened no tab');
    const {sessionId} = await tools.send('Target.attachToTarget',
                                         {targetId: pageTarget.targetId, flatten: true});
    const page = (method, params) => tools.send(method, params, sessionId);
    const consoleLines = [];
    const exceptions = [];
    tools.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        consoleLines.push(message.params.args.map((a) => a.value ?? a.description).join(' '));
      } else if (message.method === 'Runtime.exceptionThrown') {
        exceptions.push(message.params.exceptionDetails.text + ' ' +
                          (message.params.exceptionDetails.exception?.description || ''));
      }
    });
    await page('Runtime.enable');
    await page('Page.enable');
    await page('Emulation.setDeviceMetricsOverride',
               {width: 1280, height: 720, deviceScaleFactor: 1, mobile: false});
    const evaluate = async (expression) => {
      const {result, exceptionDetails} = await page('Runtime.evaluate',
                                                    {expression, returnByValue: true});
      if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
      return result.value;
    };
    const state = () => evaluate('window.zephyrax ? window.zephyrax.state() : null');
    const waitFor = async (what, test, ms) => {
      const until = Date.now() + ms;
      let last = null;
      while (Date.now() < until) {
        last = await state();
        if (last && last.page === 'failed') break;
        if (last && test(last)) return last;
        await sleep(100);
      }
      check(false, what, `last state ${JSON.stringify(last)}`);
      return null;
    };
    const atMenu = (s) => s.page === 'ready' && s.scene === 'GamePlay' && s.screen === 'menu';
    const open = async () => {
      await page('Page.navigate', {url: `${origin}/`});
      return waitFor('the game reaches its menu', atMenu, kMenuWait);
    };

    // 1. The menu, then the player's tap on the start overlay.
    const menu = await open();
    if (!menu) return 1;
    check(true, `the game reaches its menu (frame ${menu.frame}, audio ${menu.audio})`);
    // Emscripten's OpenAL keeps its Web Audio context in its global AL; a browser holds it
    // suspended until the player's gesture lets it out.
    const soundState = () => evaluate(
        'typeof AL !== "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx.state : "none"');
    const soundBefore = await soundState();
    // A finger on the start overlay, as on a phone.
    await page('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await page('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: 640, y: 360}]});
    await page('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    const playing = await waitFor('a tap lets the player in and the game runs on',
                                  (s) => s.page === 'playing' && s.frame >= menu.frame + 30,
                                  10_000);
    if (playing) check(true, 'a tap lets the player in and the game runs on');
    const soundAfter = await soundState();
    check(soundAfter === 'running', `the tap lets the sound out (${soundBefore} before it)`,
          `the sound is ${soundAfter}`);

    // 2. A picture, not a blank canvas.
    const bytes = Buffer.from((await page('Page.captureScreenshot', {format: 'png'})).data, 'base64');
    fs.writeFileSync(screenshotFile, bytes);
    const picture = describePicture(decodePng(bytes));
    console.log(`screenshot: ${screenshotFile} (${picture.width}x${picture.height}, ` +
                `${picture.colours} colours, ${(picture.otherShare * 100).toFixed(1)}% not the commonest)`);
    check(picture.colours >= 16 && picture.otherShare >= 0.05, 'the screenshot shows a picture',
          'a blank or single-colour canvas');

    // 3. The progress in local storage, as prefs.json's text.
    const saved = await evaluate(`localStorage.getItem(${JSON.stringify(kStorageKey)})`);
    let savedObject = null;
    try { savedObject = JSON.parse(saved); } catch {}
    check(savedObject && typeof savedObject === 'object' && 'QB_mymotos' in savedObject,
          'the progress is saved in local storage', `found ${JSON.stringify(saved)}`);

    // 4. Input: each way a player reaches the game, checked by what the game does next.
    // A control may take a moment to come on show (a screen sliding in).
    const control = async (name) => {
      let at = null;
      for (const until = Date.now() + 3000; Date.now() < until; await sleep(100)) {
        at = await evaluate(`window.zephyrax.control(${JSON.stringify(name)})`);
        if (!at.problem) return at;
      }
      check(false, `the control ${name} is on show`, at.problem);
      return {x: 0, y: 0};
    };
    const toScreen = async (what, screen) => {
      const reached = await waitFor(what, (s) => s.screen === screen, 5000);
      if (reached) check(true, what);
    };
    const garage = await control('SetFakeSceneStore');
    await page('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [garage]});
    await page('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await toScreen('a finger on the garage button opens the garage', 'store');
    const backKey = async () => {
      for (const type of ['keyDown', 'keyUp']) {
        await page('Input.dispatchKeyEvent',
                   {type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
      }
    };
    // The first visit's tutorial page is open on top: the back key closes it first.
    await control('CloseTutorialStore');
    await backKey();
    let pageOpen = true;
    for (const until = Date.now() + 3000; pageOpen && Date.now() < until; await sleep(100)) {
      pageOpen = !(await evaluate(`window.zephyrax.control('CloseTutorialStore')`)).problem;
    }
    const stayed = (await state()).screen === 'store';
    check(!pageOpen && stayed, 'the back key closes the garage page first, in the garage',
          `page open: ${pageOpen}, still in the garage: ${stayed}`);
    await backKey();
    await toScreen('the back key leaves the garage for the menu', 'menu');
    // The sensor reads the push against gravity: with the right side 30 degrees down,
    // x = -g sin 30 in m/s², and the game must see a tilt of +0.5.
    await evaluate(`window.dispatchEvent(new DeviceMotionEvent('devicemotion',
        {accelerationIncludingGravity: {x: -4.903325, y: 8.4928, z: 0}})); 1`);
    const tilted = await waitFor('tilting right gives the game a tilt to the right',
                                 (s) => Math.abs(s.tilt - 0.5) < 0.01, 3000);
    if (tilted) check(true, 'tilting right gives the game a tilt to the right');
    await evaluate(`window.dispatchEvent(new DeviceMotionEvent('devicemotion',
        {accelerationIncludingGravity: {x: 0, y: 9.80665, z: 0}})); 1`);
    const click = async (name) => {
      const at = await control(name);
      for (const type of ['mousePressed', 'mouseReleased']) {
        await page('Input.dispatchMouseEvent', {type, x: at.x, y: at.y, button: 'left', clickCount: 1});
      }
    };
    await click('SetFakeSceneStore');
    await toScreen('a mouse click on the garage button opens the garage', 'store');
    // A ride: the scene drawn through WebGL 2 under the HUD.
    await click('ActiveMoto');
    await toScreen('the bike in the garage starts a ride', 'gameplay');
    const riding = await waitFor('the ride draws its scene', (s) => s.shapes > 0, 5000);
    if (riding) check(true, `the ride draws its scene (${riding.shapes} shapes)`);
    await sleep(2000);
    const rideBytes = Buffer.from((await page('Page.captureScreenshot', {format: 'png'})).data, 'base64');
    const rideFile = screenshotFile.replace(/\.png$/, '') + '-ride.png';
    fs.writeFileSync(rideFile, rideBytes);
    const ride = describePicture(decodePng(rideBytes));
    console.log(`screenshot: ${rideFile} (${ride.colours} colours)`);
    check(ride.colours >= 16 && ride.otherShare >= 0.05, 'the ride shows a picture');

    // The page hidden (another tab, the home screen) pauses the game; shown, it goes on.
    const setHidden = (hidden) => evaluate(hidden
      ? `Object.defineProperty(document, 'hidden', {value: true, configurable: true});
         Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
         document.dispatchEvent(new Event('visibilitychange')); 1`
      : `delete document.hidden; delete document.visibilityState;
         document.dispatchEvent(new Event('visibilitychange')); 1`);
    await setHidden(true);
    const hiddenAt = (await state()).frame;
    await sleep(600);
    const afterHidden = (await state()).frame;
    check(afterHidden - hiddenAt <= 1, 'a hidden page pauses the game',
          `${afterHidden - hiddenAt} frames ran while hidden`);
    await setHidden(false);
    const resumed = await waitFor('the game goes on when the page shows again',
                                  (s) => s.frame >= afterHidden + 20, 5000);
    if (resumed) check(true, 'the game goes on when the page shows again');

    // 5. A damaged stored text: kept aside, reported, replaced. It is planted from another
    // page of the same origin, so that no running game saves over it first.
    const damaged = '{"QB_coins": 12';
    await page('Page.navigate', {url: `${origin}/no-game-here`});
    await evaluate(`localStorage.setItem(${JSON.stringify(kStorageKey)}, ${JSON.stringify(damaged)}); 1`);
    consoleLines.length = 0;
    if (!await open()) return 1;
    const stored = await evaluate(`(() => {
      const all = {};
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        all[key] = localStorage.getItem(key);
      }
      return all;
    })()`);
    const asideKeys = Object.keys(stored).filter((k) => k.startsWith(kStorageKey + '.damaged-'));
    check(asideKeys.length === 1 && stored[asideKeys[0]] === damaged,
          'the damaged text is kept aside under its own key', JSON.stringify(Object.keys(stored)));
    let replaced = null;
    try { replaced = JSON.parse(stored[kStorageKey]); } catch {}
    check(replaced && 'QB_mymotos' in replaced, 'a good text replaces the damaged one',
          JSON.stringify(stored[kStorageKey]));
    check(consoleLines.some((line) => line.includes('is damaged') && line.includes(asideKeys[0])),
          'the damage is reported in the console', consoleLines.slice(-5).join(' | '));

    // The back key in the menu quits; the page then offers another ride.
    for (const type of ['mousePressed', 'mouseReleased']) {
      await page('Input.dispatchMouseEvent', {type, x: 640, y: 360, button: 'left', clickCount: 1});
    }
    if (await waitFor('a tap lets the player in again', (s) => s.page === 'playing', 5000)) {
      for (const type of ['keyDown', 'keyUp']) {
        await page('Input.dispatchKeyEvent',
                   {type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
      }
      const ended = await waitFor('the back key in the menu ends the game',
                                  (s) => s.page === 'ended' && s.ended === true, 5000);
      if (ended) check(true, 'the back key in the menu ends the game');
    }

    const problems = exceptions;
    check(problems.length === 0, 'no script errors on the page', problems.join(' | '));
    await tools.send('Browser.close').catch(() => {});
    await Promise.race([exited, sleep(5000)]);
  } finally {
    clearTimeout(watchdog);
    await stopAll();
  }
  console.log(`browser_page: ${passed} passed, ${failures.length} failed`);
  return failures.length ? 1 : 0;
}

main().then((code) => process.exit(code), (error) => {
  console.log(`FAILED: ${error.stack || error}`);
  process.exit(1);
});
