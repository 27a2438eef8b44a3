// The site as a phone gets it: node tests/web/site-test.mjs SITE_DIR (build/web/site)
//   1. the whole first download (web/site.mjs: the page, the game, the manifest, its icons,
//      the service worker) within 400 KB with gzip and 350 KB with Brotli, as the server
//      sends it (the .gz and .br siblings); the figures of each file are printed;
//   2. the web app manifest: names, landscape, full screen, colours, icons of 192 and 512
//      pixels for any use and maskable, each a PNG of its size;
//   3. the page: the manifest, the Apple touch icon (180 pixels, opaque), the status bar;
//   4. the service worker: a version, and the offline files, each on the site;
//   5. the site's folder holds the site only (what a site operator copies): no build files,
//      test programs or screenshots.
// Exit 0 when all pass, 1 otherwise.

import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.join(here, '..', '..', 'web');
const {kFirstDownload, kInstallIcons, kOfflineFiles, fileOf, sentSizes} =
    await import(path.join(web, 'site.mjs'));
const {decodePng} = await import(path.join(web, 'png.mjs'));

// Gzip is what an old browser gets, Brotli what every phone browser takes.
const kGzipLimit = 400_000;    // bytes
const kBrotliLimit = 350_000;

const siteDir = process.argv[2];
let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}${!ok && detail ? ` (${detail})` : ''}`);
  return ok;
}

const kb = (bytes) => (bytes / 1000).toFixed(1).padStart(7);
function sizeReport() {
  console.log(`${'file'.padEnd(30)}${'raw KB'.padStart(9)}${'gzip KB'.padStart(9)}` +
              `${'brotli KB'.padStart(11)}`);
  const total = {raw: 0, gzip: 0, brotli: 0};
  const line = (name, sizes) => console.log(`${name.padEnd(30)}  ${kb(sizes.raw)}  ` +
                                            `${kb(sizes.gzip)}    ${kb(sizes.brotli)}`);
  for (const name of kFirstDownload) {
    const sizes = sentSizes(siteDir, name);
    if (!check(sizes.raw !== null, `the site has ${name}`)) continue;
    line(name === './' ? 'index.html' : name, sizes);
    for (const key of Object.keys(total)) total[key] += sizes[key];
  }
  line('first download', total);
  for (const name of kInstallIcons) {
    const sizes = sentSizes(siteDir, name);
    if (check(sizes.raw !== null, `the site has ${name}`)) line(`(on installing) ${name}`, sizes);
  }
  check(total.gzip <= kGzipLimit,
        `the first download is ${kb(total.gzip).trim()} KB with gzip, within ${kGzipLimit / 1000}`,
        `${total.gzip - kGzipLimit} bytes over`);
  check(total.brotli <= kBrotliLimit,
        `the first download is ${kb(total.brotli).trim()} KB with Brotli, ` +
        `within ${kBrotliLimit / 1000}`, `${total.brotli - kBrotliLimit} bytes over`);
  const wasm = sentSizes(siteDir, 'zephyrax_web.wasm');
  check(wasm.gzip < wasm.raw && wasm.brotli < wasm.gzip, 'the game goes out compressed',
        JSON.stringify(wasm));
}

function png(name) {
  try {
    return decodePng(fs.readFileSync(path.join(siteDir, name)));
  } catch (error) {
    return null;
  }
}

// Whether every pixel of the image's corners is opaque (a full-bleed icon).
function opaqueCorners(image) {
  const {width, height, channels, pixels} = image;
  if (channels !== 4) return true;
  return [[0, 0], [width - 1, 0], [0, height - 1], [width - 1, height - 1]].every(
      ([x, y]) => pixels[(y * width + x) * 4 + 3] === 255);
}

function manifestFields() {
  let manifest = null;
  try {
    manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
  } catch (error) {
    check(false, 'the manifest reads as JSON', error.message);
    return;
  }
  check(manifest.name === 'Zephyrax' && manifest.short_name === 'Zephyrax',
        'the manifest names the game', `${manifest.name} / ${manifest.short_name}`);
  check(manifest.orientation === 'landscape', 'the manifest asks for landscape',
        manifest.orientation);
  check(manifest.display === 'fullscreen', 'the manifest asks for full screen', manifest.display);
  const colour = /^#[0-9a-f]{6}$/i;
  check(colour.test(manifest.theme_color) && colour.test(manifest.background_color),
        'the manifest gives the theme and background colours',
        `${manifest.theme_color} / ${manifest.background_color}`);
  check(manifest.start_url === './' && manifest.scope === './',
        'the manifest starts at the page, in its folder');
  const icons = Array.isArray(manifest.icons) ? manifest.icons : [];
  for (const [size, purpose] of [[192, 'any'], [512, 'any'], [192, 'maskable'],
                                 [512, 'maskable']]) {
    const icon = icons.find((i) => i.sizes === `${size}x${size}` &&
                                   String(i.purpose || 'any').split(' ').includes(purpose));
    const what = `the manifest has a ${purpose} icon of ${size}`;
    if (!check(icon && icon.type === 'image/png', what)) continue;
    const image = png(icon.src);
    check(image && image.width === size && image.height === size,
          `${icon.src} is a PNG of ${size} x ${size}`,
          image ? `${image.width} x ${image.height}` : 'not a PNG');
    if (image && purpose === 'maskable') {
      check(opaqueCorners(image), `${icon.src} fills its square (a mask cuts it)`);
    }
  }
}

function pageFields() {
  const page = fs.readFileSync(fileOf(siteDir, './'), 'utf8');
  check(/<link rel="manifest" href="manifest.webmanifest">/.test(page),
        'the page links its manifest');
  const touch = page.match(/<link rel="apple-touch-icon" href="([^"]+)">/);
  const image = touch && png(touch[1]);
  check(image && image.width === 180 && opaqueCorners(image),
        'the page has an Apple touch icon of 180 pixels, square and opaque');
  const statusBar =
      '<meta name="apple-mobile-web-app-status-bar-style" content="black-translucent">';
  check(page.includes(statusBar), 'the page sets the status bar style for the home screen');
  check(/<meta name="theme-color" content="#[0-9a-f]{6}">/i.test(page),
        'the page has a theme colour');
}

function serviceWorkerFields() {
  const worker = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8');
  const version = worker.match(/const kVersion = '([0-9a-f]{16})';/);
  check(version, 'the service worker has a version from its files');
  const files = worker.match(/const kFiles = (\[[^\]]*\]);/);
  let list = null;
  try { list = JSON.parse(files[1]); } catch {}
  check(JSON.stringify(list) === JSON.stringify(kOfflineFiles),
        'the service worker keeps the offline files', JSON.stringify(list));
  for (const name of list || []) {
    check(fs.existsSync(fileOf(siteDir, name)), `the offline file ${name} is on the site`);
  }
  for (const event of ['install', 'activate', 'fetch']) {
    check(worker.includes(`addEventListener('${event}'`), `the service worker handles ${event}`);
  }
}

// Every file of the site's folder, by its path inside it ('icons/icon-192.png').
function filesUnder(dir, prefix = '') {
  return fs.readdirSync(dir, {withFileTypes: true}).flatMap((entry) => {
    const name = prefix + entry.name;
    return entry.isDirectory() ? filesUnder(path.join(dir, entry.name), name + '/') : [name];
  });
}

function onlyTheSite() {
  const site = new Set();
  for (const name of [...kFirstDownload, ...kInstallIcons]) {
    const file = path.relative(siteDir, fileOf(siteDir, name));
    for (const extension of ['', '.gz', '.br']) site.add(file + extension);
  }
  const others = filesUnder(siteDir).filter((name) => !site.has(name));
  check(others.length === 0, 'the site\'s folder holds only the site',
        `${others.length} others: ${others.slice(0, 8).join(', ')}`);
}

if (!siteDir || !fs.existsSync(path.join(siteDir, 'sw.js'))) {
  console.log(`FAILED: no site in ${siteDir}: build zephyrax_site with the web preset first`);
  process.exit(1);
}
sizeReport();
manifestFields();
pageFields();
serviceWorkerFields();
onlyTheSite();
console.log(`web_site: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
