"""HTTPS server for the download tests, on 127.0.0.1.

CERT KEY FOLDER  - serves the files of FOLDER
CERT KEY --silent - accepts connections and never answers
Prints "PORT n" once it listens, then runs until killed.
"""
import functools
import http.server
import socket
import ssl
import sys


def main():
    cert, key, folder = sys.argv[1:4]
    if folder == "--silent":
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        print(f"PORT {listener.getsockname()[1]}", flush=True)
        held = []
        while True:
            connection, _ = listener.accept()
            held.append(connection)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"PORT {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
