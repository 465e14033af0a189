"""SMTP server for the mailer tests: implicit TLS, AUTH LOGIN, every accepted message saved.

serve CERT KEY USER PASSWORD FOLDER  - prints "PORT n" once it listens on 127.0.0.1, then runs
                                        until killed; each message goes to FOLDER/message-N.eml
parse FILE                           - prints the message as JSON: headers, text, attachments
"""
import base64
import json
import socket
import ssl
import sys
import time
from email import policy
from email.parser import BytesParser


def serve(cert, key, user, password, folder):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult, LoginPassword

    class Handler:
        count = 0

        async def handle_DATA(self, server, session, envelope):
            Handler.count += 1
            with open(f"{folder}/message-{Handler.count}.eml", "wb") as out:
                out.write(envelope.original_content or envelope.content)
            with open(f"{folder}/envelope-{Handler.count}.json", "w") as out:
                json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos}, out)
            return "250 Message accepted"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (mechanism == "LOGIN" and isinstance(auth_data, LoginPassword)
              and auth_data.login == user.encode() and auth_data.password == password.encode())
        return AuthResult(success=ok, handled=False)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, ssl_context=context,
                            authenticator=authenticator, auth_require_tls=False,
                            auth_exclude_mechanism=["PLAIN"])
    controller.start()
    print(f"PORT {port}", flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


def parse(path):
    with open(path, "rb") as source:
        message = BytesParser(policy=policy.default).parse(source)
    parts = []
    for part in message.iter_parts():
        if part.get_content_disposition() == "attachment":
            parts.append({"filename": part.get_filename(),
                          "data": base64.b64encode(part.get_payload(decode=True)).decode()})
    body = message.get_body(preferencelist=("plain",))
    print(json.dumps({"subject": str(message["Subject"]), "to": str(message["To"]),
                      "from": str(message["From"]), "defects": len(message.defects),
                      "text": body.get_content() if body else None, "attachments": parts}))


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(*sys.argv[2:7])
    else:
        parse(sys.argv[2])
