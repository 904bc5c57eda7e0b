"""A local SMTP server for the mail tests, built on Debian's aiosmtpd.

Usage: smtp_server.py MODE CERT KEY OUTDIR USER PASSWORD
MODE is one of:
  starttls    STARTTLS required, AUTH only after TLS
  implicit    TLS from the first byte, AUTH required
  nostarttls  plain connection, AUTH offered, no STARTTLS
  noauth      STARTTLS offered, no AUTH at all
Every accepted message is written to OUTDIR as NNN.eml (raw bytes) with NNN.json beside it
(envelope and login), and every QUIT adds a line to OUTDIR/quits. Prints "READY <port>" on stdout once listening on 127.0.0.1, then runs until
stdin closes.
"smtp_server.py parse FILE" prints the message in FILE as JSON instead.
"""

import base64
import json
import os
import socket
import ssl
import sys
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class NoAuthSMTP(SMTP):
    """aiosmtpd always advertises AUTH; this one never does."""

    async def push(self, status):
        if status.startswith("250-AUTH"):
            return
        await super().push(status)


class NoAuthController(Controller):
    def factory(self):
        return NoAuthSMTP(self.handler, **self.SMTP_kwargs)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Handler:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.outdir, "%03d" % self.count)
        meta = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "authenticated": bool(session.authenticated),
            "login": (session.auth_data.login.decode("utf-8", "replace")
                      if isinstance(session.auth_data, LoginPassword) else None),
        }
        # Written under a temporary name first so the test never reads half a file.
        with open(base + ".tmp", "wb") as f:
            f.write(envelope.original_content)
        os.replace(base + ".tmp", base + ".eml")
        with open(base + ".jtmp", "w") as f:
            json.dump(meta, f)
        os.replace(base + ".jtmp", base + ".json")
        return "250 OK"

    async def handle_QUIT(self, server, session, envelope):
        with open(os.path.join(self.outdir, "quits"), "a") as f:
            f.write("QUIT\n")
        return "221 Bye"


def parse(path):
    """Prints a message as JSON, read by Python's own e-mail parser (an independent reader)."""
    from email import policy
    from email.parser import BytesParser

    with open(path, "rb") as f:
        msg = BytesParser(policy=policy.default).parse(f)
    sender = msg["From"].addresses if msg["From"] is not None else ()
    out = {
        "headers": [[k, str(v)] for k, v in msg.items()],
        "from_display": sender[0].display_name if len(sender) == 1 else None,
        "from_addr": sender[0].addr_spec if len(sender) == 1 else None,
        "from_count": len(sender),
        "parts": [],
    }
    for part in msg.walk():
        if part.is_multipart():
            continue
        out["parts"].append({
            "type": part.get_content_type(),
            "charset": part.get_content_charset(),
            "encoding": part.get("Content-Transfer-Encoding"),
            "disposition": part.get_content_disposition(),
            "filename": part.get_filename(),
            "payload": base64.b64encode(part.get_payload(decode=True)).decode(),
        })
    print(json.dumps(out))


def main():
    if sys.argv[1] == "parse":
        parse(sys.argv[2])
        return
    mode, cert, key, outdir, user, password = sys.argv[1:7]
    warnings.simplefilter("ignore")  # aiosmtpd warns about AUTH without STARTTLS, which we mean

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == user and auth_data.password.decode() == password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(cert, key)
    kwargs = {}
    if mode == "starttls":
        kwargs = dict(tls_context=ctx, require_starttls=True, auth_require_tls=True,
                      authenticator=authenticator, auth_required=True)
    elif mode == "implicit":
        # aiosmtpd only counts STARTTLS as TLS; this connection is TLS from the first byte.
        kwargs = dict(ssl_context=ctx, authenticator=authenticator, auth_require_tls=False,
                      auth_required=True)
    elif mode == "nostarttls":
        kwargs = dict(authenticator=authenticator, auth_require_tls=False, auth_required=True)
    elif mode == "noauth":
        kwargs = dict(tls_context=ctx, require_starttls=True)
    else:
        sys.exit("unknown mode " + mode)

    last_error = None
    for _ in range(20):
        port = free_port()
        cls = NoAuthController if mode == "noauth" else Controller
        controller = cls(Handler(outdir), hostname="127.0.0.1", port=port, **kwargs)
        try:
            controller.start()
            break
        except Exception as e:  # the port was taken between probing and binding
            last_error = e
    else:
        sys.exit("cannot start: %s" % last_error)

    print("READY %d" % port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
