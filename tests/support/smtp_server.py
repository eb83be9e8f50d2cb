#!/usr/bin/python3
"""A loopback SMTP server for the mail tests (aiosmtpd).

Prints "PORT <n>" once it listens on 127.0.0.1:<n> (with --wait-for: once
it is bound), then serves until it is
killed. Each message received is written as <out>/message-<k>.json: the
envelope, how the session logged in and whether it ran over TLS, and the
message as a mail reader sees it (decoded subject, headers, body text and
attachments as base64 of their bytes).

Modes:
  --user U --password P     AUTH LOGIN (and PLAIN) accepted for U/P only,
                            offered on the plain connection
  --cert C --key K          STARTTLS with that certificate; AUTH is offered
                            only after STARTTLS
  --no-auth                 no AUTH offered at all
  --wait-for FILE           bound but not listening (connections are refused)
                            until FILE exists; then listens and writes
                            FILE.ready
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import socket
import ssl
import sys
import time

from aiosmtpd.smtp import SMTP, AuthResult


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--no-auth", action="store_true")
    p.add_argument("--wait-for")
    return p.parse_args()


class Handler:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = []
        for part in message.iter_attachments():
            attachments.append({
                "name": part.get_filename(),
                "data": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
            })
        auth = session.auth_data
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "authenticated": bool(session.authenticated),
            "login": auth.login.decode("utf-8", "replace") if auth is not None else "",
            "auth_over_tls": getattr(session, "auth_over_tls", False),
            "tls": session.ssl is not None,
            "header_names": [name for name, _ in message.items()],
            "subject": str(message["subject"] or ""),
            "from": str(message["from"] or ""),
            "reply_to": str(message["reply-to"] or ""),
            "to": str(message["to"] or ""),
            "body": body.get_content() if body is not None else "",
            "attachments": attachments,
        }
        path = os.path.join(self.out, "message-%d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 OK"


def make_authenticator(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        session.auth_over_tls = session.ssl is not None
        ok = (auth_data.login.decode() == user and auth_data.password.decode() == password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)
    return authenticate


def main():
    args = parse_args()
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", 0))
    if args.wait_for:
        print("PORT %d" % sock.getsockname()[1], flush=True)
        while not os.path.exists(args.wait_for):
            time.sleep(0.02)

    handler = Handler(args.out)
    options = {"hostname": "localhost"}
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        options.update(tls_context=context, require_starttls=True, auth_require_tls=True)
    elif args.no_auth:
        options.update(auth_require_tls=True)
    else:
        options.update(auth_require_tls=False)
    if args.user:
        options.update(authenticator=make_authenticator(args.user, args.password))

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(lambda: SMTP(handler, loop=loop, **options), sock=sock))
    if args.wait_for:
        open(args.wait_for + ".ready", "w").close()
    else:
        print("PORT %d" % sock.getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    sys.exit(main())
