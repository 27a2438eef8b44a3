// The game's service worker: keeps the game's files on the first visit and serves them from
// then on, with or without a network, so that the game starts offline and a second visit
// downloads nothing. The build (web/site.mjs) writes in the files and their version, a hash
// of their contents: a new build is a new worker, which fetches the new files whole, takes
// over at once and drops the old files.

const kVersion = '@VERSION@';
const kFiles = [/* @FILES@ */];
const kCachePrefix = 'zephyrax-';
const kCache = kCachePrefix + kVersion;

self.addEventListener('install', (event) => {
  // 'no-cache': the browser asks the server whether its copy is current (the ETag), so a
  // file downloaded a moment ago by the page comes back as "not modified", not again.
  const requests = kFiles.map((file) => new Request(file, {cache: 'no-cache'}));
  event.waitUntil(caches.open(kCache)
                      .then((cache) => cache.addAll(requests))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((key) => key.startsWith(
                          kCachePrefix) && key !== kCache).map((key) => caches.delete(key))))
                      .then(() => self.clients.claim()));
});

// The page itself is the scope's own address (with any query: ?pixels=1x) or index.html;
// other pages of the site are not the game's to answer.
function cachedName(request) {
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return null;
  const scope = new URL(self.registration.scope);
  if (request.mode === 'navigate') {
    const page = url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
    return page ? './' : null;
  }
  return url.href.split('?')[0];
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = cachedName(event.request);
  if (!name) return;
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(name))
                        .then((kept) => kept || fetch(event.request)));
});
