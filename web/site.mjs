// The browser build's site: which files a first visit downloads, and the build step that
// finishes the site folder once the game is linked (web/CMakeLists.txt):
//
//   node web/site.mjs SITE_DIR ICON_DIR
//
//   index.html the page (web/index.html) written small: without its comments and indentation
//   icons      the painted icons of ICON_DIR, written small (web/png.mjs) into SITE_DIR/icons
//   sw.js      the service worker (web/sw.js) with the offline files and their version: a
//              hash of their contents, so that every new build installs afresh
//   .gz, .br   beside every file of the site, where smaller: what web/serve (or any server
//              told so, README) sends to a browser that takes gzip or Brotli

import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {decodePng, encodePng} from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// What the service worker keeps for playing offline: the page ('./', index.html on disk),
// the game, its manifest and the icons a browser reads from it to offer installing.
export const kOfflineFiles = ['./', 'zephyrax_web.js', 'zephyrax_web.wasm', 'zephyrax_web.data',
                              'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png'];
// A first visit downloads those and the service worker itself.
export const kFirstDownload = [...kOfflineFiles, 'sw.js'];
// The icons the phone fetches only when the game is added to its home screen.
export const kInstallIcons = ['icons/icon-maskable-192.png', 'icons/icon-maskable-512.png',
                              'icons/apple-touch-icon.png'];
const kIcons = ['icon-192.png', 'icon-512.png', 'icon-maskable-192.png',
                'icon-maskable-512.png', 'apple-touch-icon.png'];

// The file on disk that an address of the site names.
export function fileOf(siteDir, name) {
  return path.join(siteDir, name === './' ? 'index.html' : name);
}

// What each encoding sends of one file: the raw bytes, and the .gz and .br siblings where
// the site has them (else the raw size: the server sends the file as it is).
export function sentSizes(siteDir, name) {
  const file = fileOf(siteDir, name);
  const size = (f) => (fs.existsSync(f) ? fs.statSync(f).size : null);
  const raw = size(file);
  return {raw, gzip: size(file + '.gz') ?? raw, brotli: size(file + '.br') ?? raw};
}

function compress(file) {
  const bytes = fs.readFileSync(file);
  const text = /\.(html|js|json|webmanifest)$/.test(file);
  const variants = {
    '.gz': zlib.gzipSync(bytes, {level: 9, memLevel: 9}),
    '.br': zlib.brotliCompressSync(bytes, {params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_MODE]: text ? zlib.constants.BROTLI_MODE_TEXT
                                               : zlib.constants.BROTLI_MODE_GENERIC,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}),
  };
  for (const [extension, packed] of Object.entries(variants)) {
    // A sibling that saves nothing (a PNG is deflated already) would only cost the server.
    if (packed.length < bytes.length) fs.writeFileSync(file + extension, packed);
    else fs.rmSync(file + extension, {force: true});
  }
}

function writeServiceWorker(siteDir) {
  const hash = crypto.createHash('sha256');
  for (const name of kOfflineFiles) {
    hash.update(name + '\0');
    hash.update(fs.readFileSync(fileOf(siteDir, name)));
  }
  const template = fs.readFileSync(path.join(here, 'sw.js'), 'utf8');
  const worker = template.replace("'@VERSION@'", `'${hash.digest('hex').slice(0, 16)}'`)
                         .replace('[/* @FILES@ */]', JSON.stringify(kOfflineFiles));
  if (worker === template) throw new Error('web/sw.js lacks its @VERSION@ and @FILES@ marks');
  fs.writeFileSync(path.join(siteDir, 'sw.js'), worker);
}

// The service worker and the compressed siblings, made anew from the site's files as they
// are now (also for a changed copy of a site: tests/browser/update-test.mjs).
export function finishSite(siteDir) {
  writeServiceWorker(siteDir);
  for (const name of [...kFirstDownload, ...kInstallIcons]) compress(fileOf(siteDir, name));
}

// The page as it goes out: what only its readers need (comments, indentation) left out. Only
// whole comment lines go, so that nothing inside a text or an address can be taken for one.
export function smallPage(page) {
  return page.replace(/<!--[\s\S]*?-->\n?/g, '')
      .split('\n')
      .map((line) => line.trim())
      .filter((line) => line && !line.startsWith('//') &&
                        !(line.startsWith('/*') && line.endsWith('*/')))
      .join('\n') + '\n';
}

function buildSite(siteDir, iconDir) {
  fs.mkdirSync(path.join(siteDir, 'icons'), {recursive: true});
  const page = fs.readFileSync(path.join(here, 'index.html'), 'utf8');
  fs.writeFileSync(fileOf(siteDir, './'), smallPage(page));
  for (const icon of kIcons) {
    const image = decodePng(fs.readFileSync(path.join(iconDir, icon)));
    fs.writeFileSync(path.join(siteDir, 'icons', icon), encodePng(image));
  }
  finishSite(siteDir);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [siteDir, iconDir] = process.argv.slice(2);
  if (!siteDir || !iconDir) {
    console.error('usage: node web/site.mjs SITE_DIR ICON_DIR');
    process.exit(2);
  }
  try {
    buildSite(siteDir, iconDir);
  } catch (error) {
    console.error(`web/site.mjs: ${error.message}`);
    process.exit(1);
  }
}
