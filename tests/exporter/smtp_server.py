#!/usr/bin/env python3
"""Loopback SMTP server for the exporter's tests (aiosmtpd).

Listens on --host at an ephemeral port, writes the port to <dir>/port once it
listens, and stores every mail it accepts under <dir>/msg-<n>/:
  from.txt, to.txt (one address per line), subject.txt (decoded),
  body.txt, tls.txt ("1" when the mail came over STARTTLS), auth.txt (the
  login name, empty without authentication), attachments/<file name>.
Every AUTH attempt appends "<login> ok|refused tls=0|1" to <dir>/auth-attempts.txt
(never the password).

--user/--password: accepted credentials (any other login is refused);
--refuse-login: every login is refused; --tls: STARTTLS offered, with a
certificate for --host made on the spot (its PEM is written to <dir>/ca.pem);
--plain-auth: AUTH offered without TLS as well.

The server stops when its standard input closes (the test ended or died) or
after --lifetime seconds, whichever comes first.
"""
import argparse
import asyncio
import datetime
import ipaddress
import logging
import os
import ssl
import sys
from email import policy
from email.parser import BytesParser

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def write_atomic(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def make_tls_context(host, directory):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, host)])
    now = datetime.datetime.now(datetime.timezone.utc)
    cert = (
        x509.CertificateBuilder()
        .subject_name(name)
        .issuer_name(name)
        .public_key(key.public_key())
        .serial_number(x509.random_serial_number())
        .not_valid_before(now - datetime.timedelta(days=1))
        .not_valid_after(now + datetime.timedelta(days=2))
        .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address(host))]),
                       critical=False)
        .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
        .sign(key, hashes.SHA256())
    )
    cert_pem = cert.public_bytes(serialization.Encoding.PEM)
    key_pem = key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                serialization.NoEncryption())
    cert_path = os.path.join(directory, "cert.pem")
    key_path = os.path.join(directory, "key.pem")
    write_atomic(cert_path, cert_pem)
    write_atomic(key_path, key_pem)
    write_atomic(os.path.join(directory, "ca.pem"), cert_pem)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert_path, key_path)
    return context


class Authenticator:
    def __init__(self, directory, user, password, refuse):
        self.directory = directory
        self.user = user
        self.password = password
        self.refuse = refuse

    def __call__(self, server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login = auth_data.login.decode("utf-8", "replace")
        password = auth_data.password.decode("utf-8", "replace")
        ok = (not self.refuse and self.user is not None and login == self.user
              and password == self.password)
        with open(os.path.join(self.directory, "auth-attempts.txt"), "a", encoding="utf-8") as f:
            f.write("%s %s tls=%d\n" % (login, "ok" if ok else "refused",
                                         1 if session.ssl is not None else 0))
        return AuthResult(success=ok, handled=False, auth_data=login if ok else None)


class Handler:
    def __init__(self, directory):
        self.directory = directory
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        final = os.path.join(self.directory, "msg-%d" % self.count)
        work = final + ".partial"
        os.makedirs(os.path.join(work, "attachments"))
        message = BytesParser(policy=policy.default).parsebytes(envelope.content)

        def put(name, text):
            with open(os.path.join(work, name), "w", encoding="utf-8", newline="") as f:
                f.write(text)

        put("raw.eml", envelope.content.decode("utf-8", "replace"))
        put("from.txt", envelope.mail_from)
        put("to.txt", "".join(r + "\n" for r in envelope.rcpt_tos))
        put("subject.txt", str(message["subject"] or ""))
        put("tls.txt", "1" if session.ssl is not None else "0")
        put("auth.txt", (session.auth_data or "") if session.authenticated else "")
        body = ""
        for part in message.walk():
            if part.is_multipart():
                continue
            filename = part.get_filename()
            if filename:
                with open(os.path.join(work, "attachments", os.path.basename(filename)),
                          "wb") as f:
                    f.write(part.get_payload(decode=True) or b"")
            elif part.get_content_type() == "text/plain" and not body:
                body = part.get_content()
        put("body.txt", body.replace("\r\n", "\n"))
        os.replace(work, final)
        return "250 OK"


def main():
    # aiosmtpd's own notices (deprecations) are no test output.
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse-login", action="store_true")
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--plain-auth", action="store_true")
    parser.add_argument("--lifetime", type=float, default=240)
    args = parser.parse_args()

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    tls = make_tls_context(args.host, args.dir) if args.tls else None
    handler = Handler(args.dir)
    authenticator = Authenticator(args.dir, args.user, args.password, args.refuse_login)

    def factory():
        return SMTP(handler, hostname="dornval-test", tls_context=tls,
                    auth_require_tls=not args.plain_auth, authenticator=authenticator,
                    timeout=60, loop=loop)

    server = loop.run_until_complete(loop.create_server(factory, host=args.host, port=0))
    port = server.sockets[0].getsockname()[1]

    def stdin_closed():
        if not os.read(sys.stdin.fileno(), 4096):
            loop.stop()

    loop.add_reader(sys.stdin.fileno(), stdin_closed)
    loop.call_later(args.lifetime, loop.stop)
    write_atomic(os.path.join(args.dir, "port"), str(port).encode())
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()
