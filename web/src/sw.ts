// The service worker: keeps the whole program (the page, its module, fonts, pictures and sounds)
// in a cache named after its version, so that after the first visit it opens with no network.
// A new version is fetched whole into a cache of its own and takes over only once complete; then
// the old version's cache is deleted.

export {};
declare const self: ServiceWorkerGlobalScope;
// Written in by the build: the version's name and every file of it.
declare const LEMBER_VERSION: string;
declare const LEMBER_FILES: string[];

const cacheName = `lember-${LEMBER_VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(LEMBER_FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name.startsWith("lember-") && name !== cacheName).map((name) => caches.delete(name))),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(cacheName).then(async (cache) => {
      const kept = await cache.match(request, { ignoreSearch: true });
      return kept ?? fetch(request);
    }),
  );
});
