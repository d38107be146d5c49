#!/usr/bin/env python3
"""Serves the browser build (build/web) over HTTP: ozla.html at /, wasm with its own type, nothing cached stale."""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def do_GET(self):
        path = self.path.split('?', 1)[0]
        if path == '/':
            self.send_response(302)
            self.send_header('Location', '/ozla.html' + self.path[1:])
            self.end_headers()
            return
        if path == '/favicon.ico':
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()

    def end_headers(self):
        # A rebuilt game must not meet an old .wasm or .data in the browser's cache.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get('OZLA_SERVE_LOG'):
            super().log_message(fmt, *args)


def make_server(root, host, port):
    handler = functools.partial(Handler, directory=root)
    return http.server.ThreadingHTTPServer((host, port), handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('root')
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.root, 'ozla.html')):
        sys.exit(f'serve: no ozla.html in {a.root}; build the web preset first')
    server = make_server(a.root, a.host, a.port)
    print(f'Ozla is at http://{a.host}:{server.server_address[1]}/  (Ctrl-C stops)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
