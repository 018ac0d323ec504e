#!/usr/bin/python3
"""An SMTP server on 127.0.0.1 for the mail tests (python3-aiosmtpd).

Every event goes as one JSON line to <folder>/events.jsonl: "ehlo" (the session's TLS state),
"auth" (mechanism, login, TLS state, accepted) and "message" (envelope, TLS and AUTH state, and the
message parsed by Python's email package: headers decoded, body text, attachments as names and
base64 data in their order). The raw message is kept as <folder>/message-N.eml, and every byte
the server read from its clients, in order, is appended to <folder>/received.bin (after STARTTLS the
bytes as decrypted: in a session without TLS that is exactly what crossed the wire).

Options:
  --auth offered     AUTH LOGIN and PLAIN, authentication required
  --auth nologin     AUTH PLAIN only (LOGIN excluded), authentication not required
  --auth none        no AUTH in the EHLO reply
  --cert/--key       offer STARTTLS with this certificate; AUTH is then announced only after TLS;
                     without them no STARTTLS is offered
  --stall-after-data answer DATA with 354, take the message and then never reply
  --refuse-starttls  offer STARTTLS (with --cert/--key) and answer it 454
The account is --user and the password the environment's SMTP_TEST_PASSWORD.
Prints "READY" once it listens; stops on end of input or SIGTERM.
"""
import argparse
import asyncio
import base64
import email
import email.header
import email.policy
import json
import os
import signal
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def decoded(value):
    if value is None:
        return None
    return str(email.header.make_header(email.header.decode_header(str(value))))


class RecordingSMTP(SMTP):
    """Appends every byte read from the client to received.bin before handling it."""

    def __init__(self, handler, folder, refuse_starttls=False, **kwargs):
        super().__init__(handler, **kwargs)
        self.received = os.path.join(folder, "received.bin")
        self.refuse_starttls = refuse_starttls

    def data_received(self, data):
        with open(self.received, "ab") as f:
            f.write(data)
        super().data_received(data)

    async def smtp_STARTTLS(self, arg):
        if self.refuse_starttls:
            await self.push("454 4.7.0 TLS not available due to temporary reason")
            return
        await super().smtp_STARTTLS(arg)


class RecordingController(Controller):
    def __init__(self, handler, folder, refuse_starttls=False, **kwargs):
        self.folder = folder
        self.refuse_starttls = refuse_starttls
        super().__init__(handler, **kwargs)

    def factory(self):
        return RecordingSMTP(self.handler, self.folder, self.refuse_starttls, **self.SMTP_kwargs)


class Recorder:
    def __init__(self, folder, auth_mode, stall_after_data=False):
        self.folder = folder
        self.auth_mode = auth_mode
        self.stall_after_data = stall_after_data
        self.lock = threading.Lock()
        self.messages = 0

    def write(self, event):
        with self.lock:
            with open(os.path.join(self.folder, "events.jsonl"), "a", encoding="utf-8") as f:
                f.write(json.dumps(event, ensure_ascii=False) + "\n")

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        self.write({"event": "ehlo", "tls": session.ssl is not None})
        if self.auth_mode == "none":
            responses = [r for r in responses if not r.startswith("250-AUTH")]
        return responses

    async def handle_DATA(self, server, session, envelope):
        if self.stall_after_data:
            self.write({"event": "stalled"})
            # Silent until the server stops (its tasks are cancelled then).
            await asyncio.Event().wait()
        with self.lock:
            self.messages += 1
            number = self.messages
        raw = envelope.original_content or envelope.content
        with open(os.path.join(self.folder, "message-%d.eml" % number), "wb") as f:
            f.write(raw)
        msg = email.message_from_bytes(raw)
        sender = email.message_from_bytes(raw, policy=email.policy.default)["From"]
        # A name without an address comes as an empty group.
        group = sender.groups[0]
        sender_name = group.display_name or (group.addresses[0].display_name if group.addresses else None)
        sender_addr = group.addresses[0].addr_spec if group.addresses else ""
        body = None
        attachments = []
        for part in msg.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                attachments.append({"name": decoded(part.get_filename()),
                                    "data": base64.b64encode(part.get_payload(decode=True)).decode("ascii")})
            elif body is None:
                body = part.get_payload(decode=True).decode(part.get_content_charset() or "ascii")
        self.write({"event": "message", "tls": session.ssl is not None,
                    "authenticated": bool(session.authenticated),
                    "mail_from": envelope.mail_from, "rcpt": envelope.rcpt_tos,
                    "from_name": sender_name, "from_addr": sender_addr, "to": decoded(msg["To"]), "subject": decoded(msg["Subject"]),
                    "x_mailer": decoded(msg["X-Mailer"]), "mime": msg.get_content_type(),
                    "date": msg["Date"], "message_id": msg["Message-ID"],
                    "body": body, "attachments": attachments})
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--auth", choices=["offered", "nologin", "none"], default="offered")
    parser.add_argument("--user", default="")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--stall-after-data", action="store_true")
    parser.add_argument("--refuse-starttls", action="store_true")
    args = parser.parse_args()
    password = os.environ.get("SMTP_TEST_PASSWORD", "")
    recorder = Recorder(args.folder, args.auth, args.stall_after_data)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user
              and auth_data.password.decode() == password)
        recorder.write({"event": "auth", "mechanism": mechanism, "tls": session.ssl is not None,
                        "login": auth_data.login.decode() if isinstance(auth_data, LoginPassword) else None,
                        "ok": ok})
        # handled=False: the server answers the failure itself, otherwise the client waits forever.
        return AuthResult(success=ok, handled=False)

    options = dict(hostname="127.0.0.1", port=args.port, authenticator=authenticator,
                   auth_required=args.auth == "offered", auth_require_tls=False)
    if args.auth == "nologin":
        options["auth_exclude_mechanism"] = ["LOGIN"]
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        options["tls_context"] = context
        options["auth_require_tls"] = True
    controller = RecordingController(recorder, args.folder, args.refuse_starttls, **options)
    controller.start()
    print("READY", flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()
