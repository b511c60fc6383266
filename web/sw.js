// Service worker: keeps one copy of the build, named by its version stamp, so the game starts
// offline; a new build (a new stamp, so a new worker) fills its own cache and drops the old one.
const VERSION = '__GRIDGLOW_VERSION__';
const FILES = ['__GRIDGLOW_FILES__'];
const CACHE = 'gridglow-' + VERSION;
// Each file's SHA-256 (as a subresource integrity string), so the install can take the browser's
// own copy of a file, which the page has just downloaded, and know it is this build's.
const INTEGRITY = { '__GRIDGLOW_INTEGRITY__': '' };

// A file with exactly this build's bytes: the browser's copy if it holds one (no request at all),
// else the server's. A copy with other bytes (an older build's) fails its integrity check and is
// not used; if the server's fails too, the install fails and the old build stays in charge.
function fetchExact(name) {
  const exact = (mode) => fetch(new Request(name, { cache: mode, integrity: INTEGRITY[name] }))
    .then((answer) => {
      if (!answer.ok) throw new Error(name + ': HTTP ' + answer.status);
      return answer;
    });
  return exact('force-cache').catch(() => exact('reload'));
}

// Files of one kind with the same bytes (the page at ./ and at index.html) are fetched once.
function precache(cache) {
  const kind = (f) => (f === './' ? 'index.html' : f).replace(/^.*\./, '');
  const same = new Map();
  for (const f of FILES) {
    const key = INTEGRITY[f] + ' ' + kind(f);
    if (!same.has(key)) same.set(key, []);
    same.get(key).push(f);
  }
  return Promise.all([...same.values()].map((names) => fetchExact(names[0]).then((answer) =>
    Promise.all(names.map((n, i) => cache.put(n, i + 1 < names.length ? answer.clone() : answer))))));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then(precache).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys
        .filter((k) => k.startsWith('gridglow-') && k !== CACHE && k !== CLIPS)
        .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// Promotion clips are not part of the download: each is fetched when the button first plays it
// and kept from then on (for this build), so the button plays it offline on a later visit. Only
// whole answers are kept; this runs before the listener below and answers clips alone.
const CLIPS = 'gridglow-clips-' + VERSION;
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin ||
      !/\/promo\/clips\/[^/]+\.webm$/.test(url.pathname)) return;
  event.stopImmediatePropagation();
  event.respondWith(caches.open(CLIPS).then((cache) => cache.match(request, { ignoreSearch: true })
    .then((hit) => hit || fetch(request).then((answer) => {
      if (answer.status === 200) return cache.put(request, answer.clone()).then(() => answer, () => answer);
      return answer;
    }))));
});

// Cache first for our own files; anything else goes to the network untouched.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
