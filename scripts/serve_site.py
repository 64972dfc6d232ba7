#!/usr/bin/python3
"""Serves the built site as a good static host does, with nothing but Python's standard library.

- Each file goes compressed where the browser accepts it and the build left a compressed copy
  beside it (index.wasm.br, index.wasm.gz): brotli first, then gzip, with Content-Encoding and
  Vary: Accept-Encoding. The copies are made once, at build time, never per request.
- The types a browser insists on: application/wasm for the WebAssembly (which it compiles as it
  arrives only then), the manifest's own type, UTF-8 for text.
- Caching fit for files whose names do not change from build to build: the browser may keep
  each one but asks first (no-cache), and an ETag of the file's size and time answers "not
  modified" with no body. The service worker keeps the site for offline play in any case.
- Every request gets an answer: a part of a header that cannot be read is ignored, a path
  never leads out of the site, HEAD has the headers of GET, a request for a range gets the
  whole file (Accept-Ranges: none), as the files are small, and a compressed copy that a rebuild
  takes away while it is being chosen leaves the next copy sent.

Usage: serve_site.py <site folder> [port]   (8000 by default; on 127.0.0.1)
"""
import email.utils
import http.server
import os
import re
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webp': 'image/webp',
    '.png': 'image/png',
}
SPECIAL_TYPES = {'manifest.json': 'application/manifest+json'}
# The compressed copies the build makes, in the order they are preferred.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
# A coding's weight as HTTP writes it: "q=" and 0 to 1 with at most three decimals.
WEIGHT = re.compile(r'q=(0(\.[0-9]{0,3})?|1(\.0{0,3})?)', re.IGNORECASE)


def accepted(header):
    """The content codings an Accept-Encoding header accepts: those given no weight or one above
    0. A coding whose weight cannot be read is left out, as though the browser had not named it."""
    codings = set()
    for part in header.split(','):
        coding, separator, parameters = part.partition(';')
        coding = coding.strip().lower()
        weight = WEIGHT.fullmatch(parameters.strip()) if separator else None
        if coding and (not separator or weight and float(weight[1]) > 0):
            codings.add(coding)
    return codings


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        chosen = self.open_copy(path)
        if not chosen:
            self.send_error(404)
            return None
        encoding, body = chosen
        status = os.fstat(body.fileno())
        tag = f'"{status.st_size:x}-{status.st_mtime_ns:x}"'
        if tag in self.headers.get('If-None-Match', ''):
            body.close()
            self.send_response(304)
            self.send_validators(tag, status)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header('Content-Type', self.type_of(path))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Content-Length', str(status.st_size))
        self.send_header('Accept-Ranges', 'none')
        self.send_validators(tag, status)
        self.end_headers()
        return body

    def open_copy(self, path):
        """The copy to send, open, with its coding: the first compressed copy that the browser
        accepts, else the file itself; None if there is no file. A copy can go between a look
        and the open (a rebuild while serving): the next one that opens is sent instead."""
        codings = accepted(self.headers.get('Accept-Encoding', ''))
        copies = [(coding, path + suffix) for coding, suffix in ENCODINGS if coding in codings]
        for coding, copy in copies + [(None, path)]:
            if os.path.isfile(copy):
                try:
                    return coding, open(copy, 'rb')
                except OSError:
                    pass
        return None

    def type_of(self, path):
        name = os.path.basename(path)
        return SPECIAL_TYPES.get(name) or TYPES.get(os.path.splitext(name)[1],
                                                    'application/octet-stream')

    def send_validators(self, tag, status):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(status.st_mtime, usegmt=True))


def serve(site, port):
    handler = lambda *args: SiteHandler(*args, directory=site)  # noqa: E731
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        server.serve_forever()


if __name__ == '__main__':
    serve(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8000)
