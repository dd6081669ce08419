"""Throwaway TLS material for the fake server.

A fresh certificate authority signs one server certificate for 127.0.0.1 and
localhost at every start. The authority's key lives only in a private
temporary folder for the few milliseconds it takes to sign and is then
deleted, so nothing outside this process can sign with it. The standard
library has no certificate generation, so /usr/bin/openssl is run with fixed
arguments.
"""

import os
import subprocess
import tempfile

OPENSSL = "/usr/bin/openssl"

SERVER_EXTENSIONS = """\
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
"""


class CertError(Exception):
    pass


def _openssl(args, cwd):
    done = subprocess.run([OPENSSL] + args, cwd=cwd, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60, check=False)
    if done.returncode != 0:
        message = done.stderr.decode("utf-8", "replace").strip().splitlines()
        raise CertError("openssl %s failed: %s" % (args[0], message[-1] if message else done.returncode))


def make_certificates(cert_dir):
    """Writes ca.pem, server.pem and server-key.pem into cert_dir and
    returns their absolute paths as (ca, cert, key)."""
    cert_dir = os.path.abspath(cert_dir)
    os.makedirs(cert_dir, exist_ok=True)
    ca_file = os.path.join(cert_dir, "ca.pem")
    cert_file = os.path.join(cert_dir, "server.pem")
    key_file = os.path.join(cert_dir, "server-key.pem")
    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    with tempfile.TemporaryDirectory(prefix="fake-server-ca-") as private:
        os.chmod(private, 0o700)
        ca_key = os.path.join(private, "ca-key.pem")
        csr = os.path.join(private, "server.csr")
        extensions = os.path.join(private, "server.ext")
        with open(extensions, "w", encoding="ascii") as out:
            out.write(SERVER_EXTENSIONS)
        _openssl(["req", "-x509"] + curve + [
            "-keyout", ca_key, "-out", ca_file, "-days", "2",
            "-subj", "/CN=Zevolant fake server test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign"], private)
        _openssl(["req"] + curve + [
            "-keyout", key_file, "-out", csr, "-subj", "/CN=127.0.0.1"], private)
        os.chmod(key_file, 0o600)
        _openssl(["x509", "-req", "-in", csr, "-CA", ca_file, "-CAkey", ca_key,
                  "-set_serial", "1", "-days", "2", "-extfile", extensions,
                  "-out", cert_file], private)
    return ca_file, cert_file, key_file
