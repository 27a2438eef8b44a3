// A new build of the site takes the old one's place cleanly:
//   node tests/browser/update-test.mjs SITE_DIR
//
// Copies the site (build/web/site) to a temporary folder, serves the copy with web/serve and
// visits it in headless Chromium (tests/browser/harness.mjs), so that its service worker keeps
// this build. Then a new build goes up in its place (a changed page, its worker and compressed
// files made again by web/site.mjs), and the test checks that
//   1. the next visit still starts at once (the kept build) while the new worker fetches only
//      what changed (the page, the worker) and takes over, dropping the old build's files;
//   2. the visit after it shows the new build, and so does one with the network cut.
// Exit 0 when all pass, 1 on a failure, 77 (skipped) where Chromium is not installed.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {Checks, GamePage, findChromium, kSkipped, sleep, withServedSite} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const {kFirstDownload, kInstallIcons, fileOf, finishSite} =
    await import(path.join(here, '..', '..', 'web', 'site.mjs'));

const kDeadline = 120_000;  // ms for the whole test
const kMenuWait = 25_000;   // ms for the game to reach its menu
const kTakeOver = 20_000;   // ms for a new worker to keep its files and take over

const siteDir = process.argv[2];
const checks = new Checks('browser_update');
const check = checks.check.bind(checks);

// The site's files as served, with their compressed siblings, into a folder of the test's own.
function copySite(from) {
  const to = fs.mkdtempSync(path.join(os.tmpdir(), 'zephyrax-site-'));
  fs.mkdirSync(path.join(to, 'icons'));
  for (const name of [...kFirstDownload, ...kInstallIcons]) {
    for (const extension of ['', '.gz', '.br']) {
      const file = fileOf(from, name) + extension;
      if (fs.existsSync(file)) fs.copyFileSync(file, fileOf(to, name) + extension);
    }
  }
  return to;
}

const versionOf = (dir) =>
  fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const kVersion = '([0-9a-f]+)'/)[1];

// The next build: the same game under a changed page, which the page itself can tell.
function putUpNewBuild(dir) {
  const page = fileOf(dir, './');
  const text = fs.readFileSync(page, 'utf8');
  const mark = '<meta charset="utf-8">';
  fs.writeFileSync(page, text.replace(mark, `${mark}\n<meta name="build" content="next">`));
  finishSite(dir);
}

async function run(browser, server, dir) {
  const context = await browser.newContext({viewport: {width: 844, height: 390},
                                            deviceScaleFactor: 2, hasTouch: true, isMobile: true});
  const game = await GamePage.open(context, checks);
  // The game's caches once its worker is settled (none installing or waiting), else null.
  const keptCaches = () => game.evaluate(async () => {
    const worker = await navigator.serviceWorker.getRegistration();
    if (!worker || worker.installing || worker.waiting || worker.active?.state !== 'activated') {
      return null;
    }
    return (await caches.keys()).filter((name) => name.startsWith('zephyrax-'));
  });
  const build = () => game.evaluate(
      () => document.querySelector('meta[name="build"]')?.content || 'first');
  const visit = async (what) => {
    await game.page.goto(`${server.origin}/`);
    const menu = await game.waitFor(what, GamePage.atMenu, kMenuWait);
    if (menu) check(true, what);
    return menu;
  };
  // Once the page's settled worker keeps exactly `names`, or null after kTakeOver.
  const kept = async (names) => {
    const until = Date.now() + kTakeOver;
    let last = null;
    for (; Date.now() < until; await sleep(100)) {
      last = await keptCaches().catch(() => null);
      if (JSON.stringify(last) === JSON.stringify(names)) return last;
    }
    check(false, `the service worker keeps ${names}`, `it keeps ${JSON.stringify(last)}`);
    return null;
  };

  const first = `zephyrax-${versionOf(dir)}`;
  if (!await visit('the first build reaches its menu')) return;
  if (await kept([first])) check(true, 'the service worker keeps the first build');

  putUpNewBuild(dir);
  const next = `zephyrax-${versionOf(dir)}`;
  check(next !== first, 'the new build has a version of its own', next);
  const answered = server.answers.length;
  if (await visit('the visit after the new build goes up starts at once')) {
    check(await build() === 'first', 'that visit shows the build it kept', await build());
  }
  if (await kept([next])) check(true, 'the new worker takes over and drops the old build');
  const downloaded = server.answers.slice(answered).filter((a) => a.bytes > 0)
                                                   .map((a) => a.path).sort();
  check(JSON.stringify(downloaded) === JSON.stringify(['/', '/sw.js']),
        'the new build downloads only what changed: the page and its worker',
        downloaded.join(', '));

  if (await visit('the next visit reaches the menu')) {
    check(await build() === 'next', 'the next visit shows the new build', await build());
  }
  await context.setOffline(true);
  if (await visit('offline, the new build reaches its menu')) {
    check(await build() === 'next', 'offline, it is the new build', await build());
  }
  await context.setOffline(false);
  check(game.errors.length === 0, 'no script errors on the page', game.errors.join(' | '));
  await context.close();
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('browser_update: skipped: Chromium is not installed (tools/bootstrap installs it)');
    return kSkipped;
  }
  if (!siteDir || !fs.existsSync(path.join(siteDir, 'sw.js'))) {
    console.log(`FAILED: no site in ${siteDir}: build zephyrax_site with the web preset first`);
    return 1;
  }
  const dir = copySite(siteDir);
  try {
    await withServedSite(chromium, dir, kDeadline, (browser, server) => run(browser, server, dir));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  return checks.summary();
}

main().then((code) => process.exit(code), (error) => {
  console.log(`FAILED: ${error.stack || error}`);
  process.exit(1);
});
