// What the browser tests share: Debian's Chromium driven by playwright-core (headless, WebGL 2
// on SwiftShader), the game's page with its read-only status (window.zephyrax), the ways a
// player reaches the game (finger, mouse, keys), checks that print as they go, and a look at
// a screenshot.

import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import {fileURLToPath} from 'node:url';

import {decodePng} from '../../web/png.mjs';

export {decodePng};

const here = path.dirname(fileURLToPath(import.meta.url));

export const kSkipped = 77;  // CTest's SKIP_RETURN_CODE for the browser tests

// Chromium's path, or null where it is not installed (the test is then skipped).
export function findChromium() {
  for (const name of [process.env.CHROMIUM, 'chromium', 'chromium-browser'].filter(Boolean)) {
    const found = spawnSync('/bin/sh', ['-c', `command -v "${name}"`], {encoding: 'utf8'});
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

// playwright-core from the lock file that tools/bootstrap installs.
export async function loadPlaywright() {
  try {
    return await import('playwright-core');
  } catch (error) {
    throw new Error(`playwright-core is not installed (tools/bootstrap installs it): ${error.message}`);
  }
}

// The site served by web/serve itself, as a player's machine would run it, with its log of
// answers: {method, path, status, encoding, bytes} each.
export async function startWebServe(siteDir) {
  const serve = path.join(here, '..', '..', 'web', 'serve');
  const child = spawn(process.execPath, [serve, siteDir, '0', '--log'],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  const answers = [];
  let origin = null;
  const lines = readline.createInterface({input: child.stdout});
  const started = new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`web/serve stopped (exit ${code})`)));
    lines.on('line', (line) => {
      const serving = line.match(/^Serving .* at (http:\/\/127\.0\.0\.1:\d+)\//);
      if (serving) {
        origin = serving[1];
        resolve();
        return;
      }
      const [method, address, status, encoding, bytes] = line.split(' ');
      answers.push({method, path: address, status: Number(status), encoding,
                    bytes: Number(bytes)});
    });
  });
  await started;
  return {
    origin,
    answers,
    stop() {
      child.kill('SIGTERM');
    },
  };
}

// Headless Chromium with WebGL 2 in software, quiet, with no background traffic of its own.
export async function launchChromium(playwright, executablePath) {
  return playwright.chromium.launch({
    executablePath,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--no-default-browser-check', '--mute-audio'],
  });
}

// Serves `siteDir` with web/serve and launches Chromium for `body(browser, server)`; both stop
// when it is done, or after `deadline` ms, when the test fails (exit 1) rather than hang.
export async function withServedSite(chromium, siteDir, deadline, body) {
  const playwright = await loadPlaywright();
  const server = await startWebServe(siteDir);
  const browser = await launchChromium(playwright, chromium);
  const watchdog = setTimeout(() => {
    console.log(`FAILED: the test took longer than ${deadline / 1000} s`);
    server.stop();
    browser.close().finally(() => process.exit(1));
  }, deadline);
  try {
    await body(browser, server);
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    server.stop();
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A browser test's whole run on the built site in `siteDir`: skipped (exit 77) where Chromium
// is missing, failed without the site, else `body(browser, server)` within `deadline` ms; the
// process exits with the checks' summary.
export function runSiteTest(checks, siteDir, deadline, body) {
  const main = async () => {
    const chromium = findChromium();
    if (!chromium) {
      console.log(`${checks.name}: skipped: Chromium is not installed (tools/bootstrap installs it)`);
      return kSkipped;
    }
    if (!siteDir || !fs.existsSync(path.join(siteDir, 'sw.js'))) {
      console.log(`FAILED: no site in ${siteDir}: build zephyrax_site with the web preset first`);
      return 1;
    }
    await withServedSite(chromium, siteDir, deadline, body);
    return checks.summary();
  };
  main().then((code) => process.exit(code), (error) => {
    console.log(`FAILED: ${error.stack || error}`);
    process.exit(1);
  });
}

// Checks print one line each as they go; the summary line is the one CTest logs end with.
export class Checks {
  constructor(name) {
    this.name = name;
    this.passed = 0;
    this.failures = [];
  }
  check(ok, what, detail = '') {
    if (ok) {
      ++this.passed;
      console.log(`ok: ${what}`);
    } else {
      this.failures.push(what);
      console.log(`FAILED: ${what}${detail ? ` (${detail})` : ''}`);
    }
    return ok;
  }
  summary() {
    console.log(`${this.name}: ${this.passed} passed, ${this.failures.length} failed`);
    return this.failures.length ? 1 : 0;
  }
}

// The game's page in a tab: its status, its controls, and a finger, a mouse and keys on it.
// Scripts run in the page through DevTools without a user gesture (playwright's own
// evaluate brings one): the page must earn its sound from the player's tap, as on a phone.
export class GamePage {
  static async open(context, checks) {
    const page = await context.newPage();
    return new GamePage(page, await context.newCDPSession(page), checks);
  }

  constructor(page, devtools, checks) {
    this.page = page;
    this.devtools = devtools;
    this.checks = checks;
    this.consoleLines = [];
    this.errors = [];
    page.on('console', (message) => this.consoleLines.push(message.text()));
    page.on('pageerror', (error) => this.errors.push(String(error.stack || error)));
  }

  // Runs `fn(argument)` in the page and gives back its (JSON) value.
  async evaluate(fn, argument) {
    const expression = `(${fn})(${argument === undefined ? '' : JSON.stringify(argument)})`;
    const {result, exceptionDetails} = await this.devtools.send(
        'Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ||
                                       exceptionDetails.text}`);
    }
    return result.value;
  }

  // window.zephyrax.state(), or null before the page has it.
  state() { return this.evaluate(() => (window.zephyrax ? window.zephyrax.state() : null)); }

  // The state once `test` holds, or null (a failed check) after `ms` or when the page failed.
  async waitFor(what, test, ms) {
    const until = Date.now() + ms;
    let last = null;
    while (Date.now() < until) {
      last = await this.state().catch(() => null);
      if (last && last.page === 'failed') break;
      if (last && test(last)) return last;
      await sleep(50);
    }
    this.checks.check(false, what, `last state ${JSON.stringify(last)}`);
    return null;
  }

  // What `ready()` (async) gives once it is truthy, waiting for as long as the game goes on:
  // a loaded machine only takes longer. Null (a failed check) once the game has stepped
  // `frames` frames without it, when the page failed, or after `guardMs` however few frames
  // the game stepped. A null `what` checks nothing (the caller checks what it waited for).
  async waitWhileRunning(what, ready, frames, guardMs = 60_000) {
    const until = Date.now() + guardMs;
    let first = null, last = null;
    while (Date.now() < until) {
      const value = await ready();
      if (value) return value;
      last = await this.state().catch(() => null);
      if (last && last.page === 'failed') break;
      first = first || last;
      if (first && last && last.frame - first.frame > frames) break;
      await sleep(50);
    }
    if (what) this.checks.check(false, what, `last state ${JSON.stringify(last)}`);
    return null;
  }

  // The state once `test` holds, or null (a failed check) after the game stepped `frames`
  // frames without it (waitWhileRunning).
  waitForFrames(what, test, frames) {
    return this.waitWhileRunning(what, async () => {
      const state = await this.state().catch(() => null);
      return state && test(state) ? state : null;
    }, frames);
  }

  static atMenu(s) { return s.page === 'ready' && s.scene === 'GamePlay' && s.screen === 'menu'; }

  // Where a control is on the page once it is on show and keeps still over a frame of the
  // game: a screen may take a moment to slide in, and a page just turned or resized lays its
  // controls out anew on the game's next frame.
  async control(name) {
    let seen = null;
    let before = null;
    for (const until = Date.now() + 3000; Date.now() < until; await sleep(100)) {
      seen = await this.evaluate(
          (n) => ({at: window.zephyrax.control(n), frame: window.zephyrax.state().frame}), name);
      if (seen.at.problem) {
        before = null;
        continue;
      }
      const still = before && seen.frame > before.frame &&
                    Math.abs(seen.at.x - before.at.x) < 1 && Math.abs(seen.at.y - before.at.y) < 1;
      if (still) return seen.at;
      if (!before || seen.frame > before.frame) before = seen;
    }
    if (before) return before.at;  // on show, though it kept moving
    this.checks.check(false, `the control ${name} is on show`, seen.at.problem);
    return {x: 0, y: 0};
  }

  async tap(x, y) { await this.page.touchscreen.tap(x, y); }
  async tapControl(name) {
    const at = await this.control(name);
    await this.tap(at.x, at.y);
  }
  async clickControl(name) {
    const at = await this.control(name);
    await this.page.mouse.click(at.x, at.y);
  }
  async key(name) { await this.page.keyboard.press(name); }
}

// How much of the picture differs from its commonest colour, and how many colours it has.
export function describePicture(png) {
  const counts = new Map();
  const total = png.width * png.height;
  for (let i = 0; i < total; ++i) {
    const at = i * png.channels;
    // Colours to 4 bits a channel: anti-aliasing must not pass for a picture.
    const key = ((png.pixels[at] >> 4) << 8) | ((png.pixels[at + 1] >> 4) << 4) |
                (png.pixels[at + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const commonest = Math.max(...counts.values());
  return {width: png.width, height: png.height, colours: counts.size,
          otherShare: 1 - commonest / total};
}

// Whether a screenshot shows a picture rather than a blank or single-colour canvas.
export function showsAPicture(picture) { return picture.colours >= 16 && picture.otherShare >= 0.05; }
