// Offline play, and a start that never waits for the network. Every file of
// one version of the game is kept in a cache of that version, and the game
// is always served from it. A new version on the site is a new copy of this
// file (its version changes): the browser installs it in the background,
// fetching the new files into a cache of their own, and it takes over at the
// next start, once no tab of the old one is open.
var VERSION = '@VERSION@';
var CACHE = 'tirvo-' + VERSION;
// What the page fetched itself on its first visit, kept for this worker.
var FETCHED = 'tirvo-fetched';
var FILES = ['./', 'index.html', 'tirvo.js', 'tirvo.wasm', 'tirvo.data', 'Tirvo.htm',
             'manifest.webmanifest', 'favicon.ico', 'icons/tirvo-32.png', 'icons/tirvo-192.png',
             'icons/tirvo-512.png'];

// A file from the site, given up after a while rather than waited on for ever.
function fetchFresh(url) {
  var controller = new AbortController();
  var timer = setTimeout(function() { controller.abort(); }, 60000);
  return fetch(url, { cache: 'no-cache', signal: controller.signal }).then(function(response) {
    clearTimeout(timer);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return response;
  });
}

self.addEventListener('install', function(event) {
  event.waitUntil(Promise.all([caches.open(CACHE), caches.open(FETCHED)]).then(function(opened) {
    var cache = opened[0], fetched = opened[1];
    return Promise.all(FILES.map(function(name) {
      var url = new URL(name, self.location.href).href;
      return fetched.match(url).then(function(copy) {
        return copy || fetchFresh(url);
      }).then(function(response) { return cache.put(url, response); });
    }));
  }).then(function() { return caches.delete(FETCHED); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return (name === 'tirvo' || name.indexOf('tirvo-') === 0) && name !== CACHE && name !== FETCHED;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request, { ignoreSearch: true });
  }).then(function(found) {
    return found || fetch(request);
  }));
});
