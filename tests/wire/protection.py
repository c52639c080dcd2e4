#!/usr/bin/env python3
"""How the server protects itself and those who talk to it. Usage: protection.py BIN/qrv-cimserver [TEST...]"""
import os
import pathlib
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

import wire

HERE = pathlib.Path(__file__).resolve().parent
PROGRAM = None
HOSTS = wire.enumeration("QRV_StorageHardwareIDCollection", "EnumerateInstanceNames")


class ProtectionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = pathlib.Path(cls.enterClassContext(tempfile.TemporaryDirectory()))
        cls.folder.chmod(0o755)
        cls.certificate, cls.key = wire.certificate(cls.folder)
        cls.tls = ["--tls-certificate", cls.certificate, "--tls-key", cls.key]

    def command(self, *arguments):
        return [PROGRAM, "--port", "0", "--array", str(HERE / "array.json"), *map(str, arguments)]

    def start(self, *arguments, **options):
        server = wire.start(self.command(*arguments), "admin:admin", **options)
        self.addCleanup(lambda: self.assertEqual(server.stop(), 0))
        return server

    def fails(self, message, *arguments, code=1):
        result = subprocess.run(self.command(*arguments), capture_output=True, text=True, timeout=30,
                                stdin=subprocess.DEVNULL)
        self.assertEqual((result.returncode, result.stdout), (code, ""))
        self.assertRegex(result.stderr, message)

    def assertServes(self, server):
        self.assertIn("ORVELIS:alpha", server.post(HOSTS).text)

    def test_other_machines_get_nothing_unprotected(self):
        self.fails(r"cannot listen on 0\.0\.0\.0:0: .*unprotected.*--tls-certificate.*--insecure", "--listen", "0.0.0.0")
        for arguments in (["--insecure"], self.tls):
            with self.subTest(arguments):
                self.assertServes(self.start("--listen", "0.0.0.0", *arguments))

    def test_files_that_cannot_be_used(self):
        other = self.folder / "other"
        other.mkdir()
        strange = wire.certificate(other)[1]
        locked = str(self.folder / "locked.pem")
        subprocess.run(["openssl", "rsa", "-aes128", "-passout", "pass:word", "-in", self.key, "-out", locked],
                       check=True, capture_output=True)
        exposed = shutil.copy(self.key, self.folder / "exposed.pem")
        os.chmod(exposed, 0o644)
        for certificate, key, message in (
                (self.certificate, "none.pem", r"cannot use the TLS key none\.pem: No such file"),
                (self.certificate, self.certificate, r"cannot use the TLS key \S+: everybody may read it"),
                (self.certificate, exposed, r"everybody may read it \(chmod o=\)"),
                (self.certificate, strange, r"cannot use the TLS key \S+: key values mismatch"),
                (self.certificate, locked, r"cannot use the TLS key \S+locked\.pem: "),
                ("none.pem", self.key, r"cannot use the TLS certificate none\.pem: "),
                (self.key, self.key, r"cannot use the TLS certificate \S+: ")):
            with self.subTest(message):
                self.fails(message, "--tls-certificate", certificate, "--tls-key", key)
        self.fails("--tls-key", "--tls-certificate", self.certificate, code=2)

    def test_clients_with_tls(self):
        server = self.start(*self.tls)
        self.assertServes(server)
        url = f"https://localhost:{server.port}/"
        curl = ["curl", "-sS", "--cacert", self.certificate, "-u", "admin:admin", "--data-binary", HOSTS, url]
        for field, value in wire.cim_headers(HOSTS).items():
            curl += ["-H", f"{field}: {value}"]
        self.assertIn("ORVELIS:alpha", subprocess.run(curl, capture_output=True, text=True, timeout=20).stdout)

    def test_no_session_is_resumed(self):
        server = self.start(*self.tls)
        for version in (ssl.TLSVersion.TLSv1_2, ssl.TLSVersion.TLSv1_3):
            context = ssl._create_unverified_context()
            context.minimum_version = context.maximum_version = version
            session = None
            for _ in range(2):
                plain = socket.create_connection((server.host, server.port), 10)
                with context.wrap_socket(plain, session=session) as sock:
                    self.assertFalse(sock.session_reused)
                    sock.sendall(b"GET / HTTP/1.0\r\n\r\n")
                    self.assertTrue(sock.recv(100))
                    session = sock.session
                    self.assertFalse(session.has_ticket)

    @unittest.skipUnless(shutil.which("wbemcli"), "without wbemcli")
    def test_wbemcli_with_tls(self):
        server = self.start(*self.tls)
        target = f"https://admin:admin@localhost:{server.port}/root/qrv:QRV_StorageHardwareIDCollection"
        for trust, expected in ((["-cacert", self.certificate], "ORVELIS:alpha"), (["-noverify"], "ORVELIS:alpha"),
                                ([], "not OK")):
            result = subprocess.run(["wbemcli", *trust, "ein", target], capture_output=True, text=True, timeout=20)
            self.assertIn(expected, result.stdout + result.stderr, trust)

    def test_what_is_weak_is_refused(self):
        self.enterContext(warnings.catch_warnings(action="ignore"))
        server = self.start(*self.tls)
        for version, ciphers, alert in (("TLSv1_1", "ALL:@SECLEVEL=0", "ALERT_PROTOCOL_VERSION"),
                                        ("TLSv1_2", "AES128-SHA256:AES256-GCM-SHA384", "ALERT_HANDSHAKE_FAILURE"),
                                        ("TLSv1_2", "ECDHE+AES256+SHA384:!AESGCM", "ALERT_HANDSHAKE_FAILURE")):
            context = ssl._create_unverified_context()
            context.set_ciphers(ciphers)
            context.minimum_version = ssl.TLSVersion.TLSv1
            context.maximum_version = ssl.TLSVersion[version]
            with self.subTest(ciphers), self.assertRaisesRegex(ssl.SSLError, alert):
                with socket.create_connection((server.host, server.port), 10) as plain:
                    context.wrap_socket(plain)

    def test_a_handshake_has_a_deadline(self):
        server = self.start("--request-timeout", "0.5", "--max-client-connections", "5", *self.tls)
        begin = time.monotonic()
        hello = b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03"
        with_nothing = [socket.create_connection((server.host, server.port), 10) for _ in range(5)]
        for sock, sent in zip(with_nothing, (b"", hello, hello[:3], b"POST / HTTP/1.1\r\n\r\n", b"\0" * 4000)):
            sock.sendall(sent)
        for sock in with_nothing:
            with sock:
                try:
                    self.assertNotIn(b"HTTP", sock.recv(100))
                except ConnectionResetError:
                    pass
        self.assertLess(time.monotonic() - begin, 5)
        self.assertServes(server)

    def test_a_library_that_is_broken_fails_its_own_requests(self):
        libraries = pathlib.Path(shutil.copytree(pathlib.Path(PROGRAM).parent.parent / "lib", self.folder / "lib"))
        (libraries / "libQRV_iSCSIProvider.so").write_text("no library")
        with tempfile.TemporaryFile("w+") as log:
            server = self.start("--providers", libraries, stderr=log)
            self.assertServes(server)
            answer = server.post(wire.enumeration("QRV_iSCSIController"))
            self.assertRegex(answer.text, r'<ERROR CODE="1" DESCRIPTION="[^"]*Cannot load library')
            self.assertServes(server)
            log.seek(0)
            self.assertIn("Cannot load library", log.read())

    def test_who_reads_the_log_may_go(self):
        reader, log = os.pipe()
        server = self.start("--log-level", "4", stderr=log)
        os.close(log)
        os.close(reader)
        self.assertServes(server)

    @unittest.skipUnless(os.geteuid() == 0, "for root only")
    def test_root_is_left(self):
        def threads(server):
            for status in pathlib.Path(f"/proc/{server.process.pid}/task").glob("*/status"):
                yield {line.split()[0]: line.split()[1:] for line in status.read_text().splitlines() if ":" in line}
        hidden = pathlib.Path(shutil.copytree(pathlib.Path(PROGRAM).parent.parent / "lib", self.folder / "hidden"))
        hidden.chmod(0o700)
        server = self.start("--user", "nobody", "--providers", hidden, *self.tls)
        self.assertServes(server)
        facts = list(threads(server))
        self.assertGreater(len(facts), 8)  # the workers, at least
        for thread in facts:
            self.assertNotIn("0", thread["Uid:"] + thread["Gid:"] + thread["Groups:"])
            self.assertEqual((thread["CapPrm:"], thread["NoNewPrivs:"]), (["0" * 16], ["1"]))
        self.assertEqual(next(threads(self.start("--user", "root")))["Uid:"], ["0"] * 4)
        self.fails("cannot run as no-such-user: no such user", "--user", "no-such-user")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
