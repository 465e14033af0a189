"""FTP server for the uploader tests, on 127.0.0.1 (pyftpdlib).

serve FOLDER USER PASSWORD [options]  - prints "PORT n" once it listens, then runs until killed.
    The account's start folder is FOLDER/root; every command the client sends goes as one line
    to FOLDER/commands.log (the password replaced by "***").
    --tls CERT KEY        explicit TLS (AUTH TLS), required on the control and data connections
    --refuse CMD          answers 550 to every CMD (STOR, RNFR, DELE)
    --die-after N         the server process ends once N bytes of an upload arrived
    --stall-after N       stops reading an upload once N bytes arrived (the client stalls)
silent                  - prints "PORT n" and takes connections without ever answering
"""
import os
import socket
import sys
import time


def serve(folder, user, password, options):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
    from pyftpdlib.servers import FTPServer

    tls = None
    refused = set()
    die_after = stall_after = None
    i = 0
    while i < len(options):
        if options[i] == "--tls":
            tls = (options[i + 1], options[i + 2])
            i += 3
        elif options[i] == "--refuse":
            refused.add(options[i + 1].upper())
            i += 2
        elif options[i] == "--die-after":
            die_after = int(options[i + 1])
            i += 2
        elif options[i] == "--stall-after":
            stall_after = int(options[i + 1])
            i += 2
        else:
            raise SystemExit(f"unknown option {options[i]}")

    root = os.path.join(folder, "root")
    os.makedirs(root, exist_ok=True)
    log_path = os.path.join(folder, "commands.log")

    base_handler = TLS_FTPHandler if tls else FTPHandler
    base_dtp = TLS_DTPHandler if tls else DTPHandler

    class Dtp(base_dtp):
        received = 0

        # pyftpdlib calls handle_read_event (an alias of its own handle_read) for incoming data.
        def handle_read_event(self):
            if stall_after is not None and self.received >= stall_after:
                return
            before = self.tot_bytes_received
            super().handle_read_event()
            self.received += self.tot_bytes_received - before
            if die_after is not None and self.received >= die_after:
                os._exit(3)

        def readable(self):
            # A TLS data connection must be read during its handshake, which clients may begin
            # before the transfer command (pyftpdlib 1.5.7 closes it instead).
            if getattr(self, "_ssl_accepting", False):
                return True
            if stall_after is not None and self.received >= stall_after:
                return False
            return super().readable()

    class Handler(base_handler):
        dtp_handler = Dtp
        # A wrong password is answered at once; pyftpdlib waits 3 s by default, longer than
        # the reply limit the tests give the uploader.
        auth_failed_timeout = 0

        def pre_process_command(self, line, cmd, arg):
            with open(log_path, "a") as log:
                log.write(("PASS ***" if cmd == "PASS" else f"{cmd} {arg}".rstrip()) + "\n")
            if cmd in refused:
                self.respond("550 Refused by the test server.")
                return
            super().pre_process_command(line, cmd, arg)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmw")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    if tls:
        Handler.certfile, Handler.keyfile = tls
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(f"PORT {server.address[1]}", flush=True)
    server.serve_forever()


def silent():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(f"PORT {listener.getsockname()[1]}", flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
    elif sys.argv[1] == "silent":
        silent()
