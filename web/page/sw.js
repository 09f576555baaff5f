// SPDX-License-Identifier: ISC
// The page's offline copy: the page and its module are kept at install; every built-in sample
// the page fetches is kept as it comes, so that after one visit the page opens and plays
// without a network. The build names the cache after the page's files, so a new build is a new
// worker, which replaces the whole copy.
const CACHE = 'drones-v1';
const PAGE = ['./', 'index.html', 'app.js', 'engine.js', 'state.js', 'texts.js', 'userfiles.js',
  'wav.js',
  'worklet.js', 'drones.mjs', 'drones.wasm', 'style.css', 'manifest.webmanifest', 'icon.svg',
  'samples/index.json'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cached copy first; what is not cached yet comes from the network and is kept.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })
    .then((hit) => hit || fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    }))));
});

// The samples the page fetched before this worker controlled it (the first visit), handed over
// with their bytes, so that keeping them costs no second download.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'keep' || !event.ports[0]) return;
  const samples = (event.data.samples || []).filter((s) => typeof s.url === 'string'
    && /^samples\/[^/]+\.spcmi$/.test(s.url) && s.bytes instanceof ArrayBuffer);
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(samples.map(async (s) => {
    if (!(await cache.match(s.url))) {
      const headers = { 'Content-Type': 'application/octet-stream' };
      await cache.put(s.url, new Response(s.bytes, { headers }));
    }
  }))).then(() => event.ports[0].postMessage('kept'),
    (e) => event.ports[0].postMessage(`not kept: ${e}`)));
});
