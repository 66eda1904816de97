// Keeps the page's files so that a page opened once works without its server. Every file is asked of the
// server first, so that a page served anew is what the browser shows; the kept copy answers only when the
// server cannot be reached. The files are kept at once when the worker is installed (the page registers it
// after its first drawn menu), the programs not opened yet among them.
var CACHE = 'ovaldemo-@OVALDEMO_PAGE_VERSION@';
var FILES = [@OVALDEMO_PAGE_FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // One by one, so that a file the build did not make leaves the others kept.
    return Promise.all(FILES.map(function (file) {
      return cache.add(new Request(file, { cache: 'reload' })).catch(function () {});
    }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf('ovaldemo-') === 0 && name !== CACHE; })
                        .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok && response.type === 'basic') {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }, function () {
    // The page's address with its query is the same page.
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
