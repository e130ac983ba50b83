// Offline play: every file of the game is kept in the browser's cache when
// the worker is installed. A file is fetched from the site while the site
// answers, so a new build takes effect at once, and from the cache when it
// does not.
var CACHE = 'tirvo';
var FILES = ['./', 'index.html', 'tirvo.js', 'tirvo.wasm', 'tirvo.data', 'Tirvo.htm',
             'manifest.webmanifest', 'favicon.ico', 'icons/tirvo-32.png', 'icons/tirvo-192.png',
             'icons/tirvo-512.png'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); })
                    .then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function(response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function(cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function() {
    return caches.match(request, { ignoreSearch: true }).then(function(found) {
      return found || Response.error();
    });
  }));
});
