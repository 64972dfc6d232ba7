#!/usr/bin/python3
"""scripts/serve_site.py serves the built site as a good static host does: the compressed copy
the browser accepts, with its coding named; the right types; no body for a file the browser
holds already; and an answer to every request, however odd. Against the site as the build leaves
it, compressed copies and all.

Usage: test_serving.py <site folder>
"""
import contextlib
import gzip
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'scripts'))
import serve_site  # noqa: E402

SITE = sys.argv.pop(1)


def unbrotli(body):
    return subprocess.run(['brotli', '--decompress', '--stdout'], input=body, check=True,
                          capture_output=True).stdout


class QuietHandler(serve_site.SiteHandler):
    def log_message(self, *args):
        pass


class RecordingServer(serve_site.http.server.ThreadingHTTPServer):
    """Keeps what went wrong inside a handler, which a browser meets as a dropped connection,
    rather than printing it."""
    failures = []

    def handle_error(self, request, client_address):
        self.failures.append(sys.exc_info()[1])


@contextlib.contextmanager
def serving(site, handler_class=QuietHandler):
    """A server of the site on a free port of the loopback, for as long as the block runs."""
    handler = lambda *args: handler_class(*args, directory=site)  # noqa: E731
    server = RecordingServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield server
    finally:
        server.shutdown()
        server.server_close()


class ServingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = cls.enterClassContext(serving(SITE))

    def setUp(self):
        self.server.failures.clear()

    def tearDown(self):
        self.assertEqual(self.server.failures, [], 'a handler failed')

    def get(self, path, method='GET', server=None, **headers):
        port = (server or self.server).server_address[1]
        connection = http.client.HTTPConnection('127.0.0.1', port)
        connection.request(method, path, headers=headers)
        answer = connection.getresponse()
        body = answer.read()
        connection.close()
        return answer, body

    def sent_after_the_headers(self, method, path):
        """All that the server sends after its answer's headers, read off the connection to its
        end (http.client reads no body of an answer to HEAD, whatever comes)."""
        with socket.create_connection(self.server.server_address) as connection:
            connection.sendall(f'{method} {path} HTTP/1.0\r\n\r\n'.encode())
            sent = b''
            while chunk := connection.recv(65536):
                sent += chunk
        return sent.partition(b'\r\n\r\n')[2]

    def original(self, path):
        with open(os.path.join(SITE, path.lstrip('/') or 'index.html'), 'rb') as file:
            return file.read()

    def test_each_file_goes_in_the_coding_the_browser_accepts(self):
        decoders = {'br': unbrotli, 'gzip': gzip.decompress, None: lambda body: body}
        for path, accepts, coding in [
            ('/index.wasm', 'gzip, deflate, br', 'br'),
            ('/index.wasm', 'gzip', 'gzip'),
            ('/index.js', 'br;q=0, gzip', 'gzip'),
            ('/index.js', '', None),
            ('/', 'gzip', 'gzip'),
            ('/pictures/bird.webp', 'gzip, br', None),  # compressed already
        ]:
            with self.subTest(path=path, accepts=accepts):
                answer, body = self.get(path, **{'Accept-Encoding': accepts})
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.getheader('Content-Encoding'), coding)
                self.assertEqual(answer.getheader('Vary'), 'Accept-Encoding')
                self.assertEqual(int(answer.getheader('Content-Length')), len(body))
                self.assertEqual(decoders[coding](body), self.original(path),
                                 'the copy sent is not the file')

    def test_types_are_the_ones_browsers_insist_on(self):
        for path, kind in [('/index.wasm', 'application/wasm'),
                           ('/index.js', 'text/javascript; charset=utf-8'),
                           ('/', 'text/html; charset=utf-8'),
                           ('/manifest.json', 'application/manifest+json'),
                           ('/pictures/bird@2x.webp', 'image/webp')]:
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0].getheader('Content-Type'), kind)

    def test_a_file_the_browser_holds_is_checked_and_not_sent_again(self):
        first, _ = self.get('/index.wasm', **{'Accept-Encoding': 'gzip'})
        self.assertEqual(first.getheader('Cache-Control'), 'no-cache')
        again, body = self.get('/index.wasm', **{'Accept-Encoding': 'gzip',
                                                 'If-None-Match': first.getheader('ETag')})
        self.assertEqual((again.status, body), (304, b''))
        other, _ = self.get('/index.wasm', **{'If-None-Match': first.getheader('ETag')})
        self.assertEqual(other.status, 200)  # the uncompressed copy is another representation

    def test_a_file_that_is_not_there_is_not_found(self):
        self.assertEqual(self.get('/favicon.ico')[0].status, 404)

    def test_a_weight_that_cannot_be_read_leaves_its_coding_out(self):
        for accepts, coding in [('br;q=abc', None), ('br;q=abc, gzip', 'gzip'),
                                ('br;q=, gzip;q=0.5', 'gzip'), ('br;q=nan, gzip;q=inf', None),
                                ('br;q=1.5, gzip;q=-1', None), ('br;level=1, gzip', 'gzip'),
                                (';q=1, ,gzip;;', None), ('BR;Q=0.001', 'br'),
                                ('br ; q=0.000, gzip ; q=1.000', 'gzip')]:
            with self.subTest(accepts=accepts):
                answer, body = self.get('/index.wasm', **{'Accept-Encoding': accepts})
                self.assertEqual((answer.status, answer.getheader('Content-Encoding')),
                                 (200, coding))

    def test_every_odd_request_is_answered(self):
        index = self.original('/')
        # A file just outside the site, and the way up to it from the site's top, whatever the
        # depth of the build folder; climbing further than the root stays at the root.
        outside = os.path.relpath(os.path.abspath(__file__), SITE)
        self.assertTrue(outside.startswith('..'), outside)
        escaped = outside.replace('..', '%2e%2e')
        for method, path, headers, status, body in [
            # Whatever climbs up stays inside the site: nothing outside it is found.
            ('GET', f'/{outside}', {}, 404, None),
            ('GET', f'/{escaped}', {}, 404, None),
            ('GET', '/..' * 64 + '/etc/passwd', {}, 404, None),
            ('GET', '/pictures/../index.html', {}, 200, index),
            ('GET', '/index.html%00.png', {}, 404, None),
            ('GET', '/%ff%fe', {}, 404, None),
            # HEAD: the headers of GET; its body, which http.client would not read, is below.
            ('HEAD', '/', {}, 200, None),
            # A range is not served: the whole file comes, as it may.
            ('GET', '/', {'Range': 'bytes=0-9'}, 200, index),
            ('GET', '/', {'Range': 'bytes=oops'}, 200, index),
            ('GET', '/', {'If-None-Match': '"', 'If-Modified-Since': 'yesterday'}, 200, index),
            ('POST', '/', {}, 501, None),
        ]:
            with self.subTest(method=method, path=path, headers=headers):
                answer, sent = self.get(path, method, **headers)
                self.assertEqual(answer.status, status)
                if body is not None:
                    self.assertEqual(sent, body)
                if status == 200:
                    self.assertEqual(int(answer.getheader('Content-Length')), len(index))
                    self.assertEqual(answer.getheader('Accept-Ranges'), 'none')
        self.assertEqual(self.sent_after_the_headers('HEAD', '/'), b'', 'HEAD sent a body')
        self.assertEqual(self.sent_after_the_headers('GET', '/'), index)  # as read so

    def test_a_compressed_copy_that_goes_as_it_is_opened_leaves_the_next_one_sent(self):
        with tempfile.TemporaryDirectory() as site:
            for name in ('index.wasm', 'index.wasm.br', 'index.wasm.gz'):
                shutil.copy(os.path.join(SITE, name), site)
            taken = os.path.join(site, 'index.wasm.br')

            # A rebuild while serving takes the brotli copy away after the server has seen it
            # there, as it opens it.
            def open_during_a_rebuild(path, *args):
                if path == taken and os.path.exists(taken):
                    os.remove(taken)
                return open(path, *args)

            with serving(site) as server, \
                    mock.patch.object(serve_site, 'open', open_during_a_rebuild, create=True):
                answer, body = self.get('/index.wasm', server=server,
                                        **{'Accept-Encoding': 'br, gzip'})
                self.assertEqual(server.failures, [], 'the handler failed')
            self.assertFalse(os.path.exists(taken), 'the copy was never opened')
        self.assertEqual((answer.status, answer.getheader('Content-Encoding')), (200, 'gzip'))
        self.assertEqual(gzip.decompress(body), self.original('/index.wasm'))

if __name__ == '__main__':
    unittest.main()
