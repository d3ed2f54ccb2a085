// Keeps the page and the program in the browser, so that once loaded the
// page works without a network: every file of the site is fetched when this
// worker is installed, and served from there. The build writes the site's
// files and the hash of their contents into SITE; a new site is a new
// worker with a cache of its own, which replaces the old one whole, so that
// a page never mixes the files of two versions.
const SITE = { version: 'unbuilt', files: [] };
const PREFIX = `shuntcalc ${self.registration.scope} `;
const CACHE = PREFIX + SITE.version;

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        // Past the HTTP cache: the stored copies must be this version's.
        await cache.addAll(SITE.files.map((url) => new Request(url, { cache: 'reload' })));
        // The next load of the page gets the new version, not only the next
        // load after every window with the page is closed.
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    })());
});

// The page's own addresses: the site's folder and its index.html. Any
// other address under the scope is none of the site's and goes to the
// network, which answers it (a 404, another page) as it would without the
// worker; a copy of the page there would be a dead one.
const SCOPE_PATH = new URL(self.registration.scope).pathname;
const isThePage = (url) => url.pathname === SCOPE_PATH || url.pathname === SCOPE_PATH + 'index.html';

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const kept = (await cache.match(request, { ignoreSearch: true })) ??
                     (isThePage(url) ? await cache.match('./') : undefined);
        return kept ?? fetch(request);
    })());
});
