#!/usr/bin/python3
"""scripts/serve_site.py serves the built site as a good static host does: the compressed copy
the browser accepts, with its coding named; the right types; and no body for a file the browser
holds already. Against the site as the build leaves it, compressed copies and all.

Usage: test_serving.py <site folder>
"""
import gzip
import http.client
import os
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'scripts'))
import serve_site  # noqa: E402

SITE = sys.argv.pop(1)


class ServingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        handler = lambda *args: serve_site.SiteHandler(*args, directory=SITE)  # noqa: E731
        cls.server = serve_site.http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        cls.server.log_message = lambda *args: None
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def get(self, path, **headers):
        connection = http.client.HTTPConnection('127.0.0.1', self.server.server_address[1])
        connection.request('GET', path, headers=headers)
        answer = connection.getresponse()
        body = answer.read()
        connection.close()
        return answer, body

    def original(self, path):
        with open(os.path.join(SITE, path.lstrip('/') or 'index.html'), 'rb') as file:
            return file.read()

    def test_each_file_goes_in_the_coding_the_browser_accepts(self):
        decoders = {'br': None, 'gzip': gzip.decompress, None: lambda body: body}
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
                if decoders[coding]:
                    self.assertEqual(decoders[coding](body), self.original(path))
                else:  # brotli: Python's standard library cannot decode it; smaller is enough
                    self.assertLess(len(body), len(self.original(path)) // 2)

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


if __name__ == '__main__':
    unittest.main()
