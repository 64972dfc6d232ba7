// Keeps the page's files for play without a network. Each build has a cache of its own, named
// after what its files hold: a new build's worker fills its cache whole before it takes over,
// which it does once no page of the old build is open, so a page never mixes two builds' files.
'use strict';
const CACHE = 'zappling-@BUILD@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: the files as this build made them.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  const otherBuilds = (name) => name.startsWith('zappling-') && name !== CACHE;
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter(otherBuilds).map((name) => caches.delete(name)))));
  // The open pages are taken too, but the activation does not wait for that: a page on its way
  // in waits for the activation, and in Firefox a reload that met the worker activating never
  // came while the activation waited for the taking.
  self.clients.claim();
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((kept) => kept || fetch(event.request)));
});
