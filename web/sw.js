// The site's service worker: it keeps the whole site in a cache of this
// build, so that a second visit plays with no network. scripts/web.sh writes
// the build's id (a hash of the site's files) below; a new build is a new
// worker, whose cache replaces the old one once it is in place.
'use strict';

var BUILD = '@BUILD@';
var CACHE = 'tyvok-' + BUILD;
var FILES = ['./', 'index.html', 'page.js', 'touch.js', 'keys.js', 'plays.js', 'page.css', 'game.js', 'game.wasm', 'game.data', 'icon.png',
             'manifest.webmanifest', 'icons/tyvok-128.png', 'icons/tyvok-256.png'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES.map(function(f) { return new Request(f, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf('tyvok-') === 0 && n !== CACHE; })
                            .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

// The site's own files from the cache (the page's address without its query
// is the page); anything else, a key script or a demo, from the network.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var key = request.mode === 'navigate' ? new Request(url.pathname) : request;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(key, {ignoreSearch: request.mode === 'navigate'}).then(function(hit) {
      return hit || fetch(request);
    });
  }));
});
