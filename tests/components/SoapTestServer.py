"""HTTPS SOAP peer for the web-service client tests, on 127.0.0.1.

CERT KEY FOLDER - answers every POST with the HTTP status in FOLDER/status (200 when missing)
                  and the body in FOLDER/reply.xml, read at the time of the request; each
                  request's body is saved as FOLDER/request-N.xml and its path and headers as
                  FOLDER/request-N.json
Prints "PORT n" once it listens, then runs until killed.
"""
import http.server
import json
import os
import ssl
import sys


def main():
    cert, key, folder = sys.argv[1:4]

    class Handler(http.server.BaseHTTPRequestHandler):
        count = 0

        def do_POST(self):
            Handler.count += 1
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length)
            with open(os.path.join(folder, f"request-{Handler.count}.xml"), "wb") as out:
                out.write(body)
            with open(os.path.join(folder, f"request-{Handler.count}.json"), "w") as out:
                json.dump({"path": self.path, "headers": dict(self.headers)}, out)
            status_path = os.path.join(folder, "status")
            status = int(open(status_path).read()) if os.path.exists(status_path) else 200
            with open(os.path.join(folder, "reply.xml"), "rb") as source:
                reply = source.read()
            self.send_response(status)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *args):
            pass

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"PORT {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
