// SPDX-License-Identifier: GPL-3.0-or-later
// Offline use: every file of the page is cached on the first visit and
// served from the cache afterwards; a new build (another VERSION) replaces
// the cache as a whole. build.mjs fills in VERSION and ASSETS.
const VERSION = '__VERSION__';
const ASSETS = __ASSETS__;
const CACHE = `pelmora-${VERSION}`;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(ASSETS)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const key of await caches.keys()) {
            if (key.startsWith('pelmora-') && key !== CACHE) await caches.delete(key);
        }
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const key = request.mode === 'navigate' && url.pathname.endsWith('/') ? new URL('index.html', url) : request;
        const hit = await cache.match(key, { ignoreSearch: true });
        if (hit) return hit;
        try {
            return await fetch(request);
        } catch (e) {
            if (request.mode === 'navigate') {
                const page = await cache.match(new URL('index.html', self.registration.scope));
                if (page) return page;
            }
            throw e;
        }
    })());
});
