#!/usr/bin/python3
"""The fake server's socket channel on its own (see socket_channel.py).

Serves on 127.0.0.1: socket.io (Engine.IO v4) at "/socket.io/" and the
Engine.IO v3 endpoint at "/v3/socket.io/", over plain WebSocket, or over TLS
with --tls-dir (a self-signed certificate for the address 127.0.0.1 only,
made with /usr/bin/openssl and written there as cert.pem); the control routes
under "/control/socket/" on a second, plain-HTTP port.

When both listen it prints one JSON line on stdout:
  {"ready": true, "address": "127.0.0.1:<port>", "port": <port>,
   "controlPort": <port>, "secure": <bool>,
   "certFile": "<tls-dir>/cert.pem" (with --tls-dir)}
It stops on SIGTERM or SIGINT.

Run it with Debian's /usr/bin/python3 (python3-aiohttp, python3-socketio).
"""

import argparse
import asyncio
import json
import logging
import os
import signal
import ssl
import subprocess
import sys

from aiohttp import web

import socket_channel

HOST = "127.0.0.1"
SHUTDOWN_SECONDS = 0.5

log = logging.getLogger("fake-server")


def make_certificate(folder):
    os.makedirs(folder, exist_ok=True)
    cert_file = os.path.join(folder, "cert.pem")
    key_file = os.path.join(folder, "key.pem")
    subprocess.run(["/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key_file, "-out", cert_file, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return cert_file, key_file


async def serve(arguments):
    tls = None
    cert_file = None
    if arguments.tls_dir:
        cert_file, key_file = make_certificate(arguments.tls_dir)
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(cert_file, key_file)

    channel = socket_channel.SocketChannel(arguments.ping_interval, arguments.ping_timeout)
    app = web.Application()
    channel.attach(app)
    control_app = web.Application()
    channel.add_control_routes(control_app)
    runner = web.AppRunner(app, access_log=None, handle_signals=False)
    control_runner = web.AppRunner(control_app, access_log=None, handle_signals=False)
    await runner.setup()
    await control_runner.setup()
    try:
        await web.TCPSite(runner, HOST, arguments.port, ssl_context=tls, shutdown_timeout=SHUTDOWN_SECONDS).start()
        await web.TCPSite(control_runner, HOST, arguments.control_port, shutdown_timeout=SHUTDOWN_SECONDS).start()
        port = runner.addresses[0][1]
        control_port = control_runner.addresses[0][1]

        stop = asyncio.Event()
        loop = asyncio.get_running_loop()
        for number in (signal.SIGTERM, signal.SIGINT):
            loop.add_signal_handler(number, stop.set)

        ready = {"ready": True, "address": "%s:%d" % (HOST, port), "port": port, "controlPort": control_port,
                 "secure": tls is not None}
        if cert_file:
            ready["certFile"] = cert_file
        sys.stdout.write(json.dumps(ready) + "\n")
        sys.stdout.flush()
        log.info("socket channel on %s:%d%s, control on %s:%d", HOST, port, " (TLS)" if tls else "", HOST,
                 control_port)
        await stop.wait()
        log.info("stopping")
        await channel.shutdown()
    finally:
        await runner.cleanup()
        await control_runner.cleanup()


def main():
    parser = argparse.ArgumentParser(description="The fake server's socket.io channel.")
    parser.add_argument("--port", type=int, default=8081, help="port (0: any free port)")
    parser.add_argument("--control-port", type=int, default=0, help="control port (0: any free port)")
    parser.add_argument("--ping-interval", type=float, default=25.0, help="seconds between pings")
    parser.add_argument("--ping-timeout", type=float, default=20.0, help="seconds a ping may go unanswered")
    parser.add_argument("--tls-dir", help="serve over TLS with a self-signed certificate made in this folder")
    arguments = parser.parse_args()
    logging.basicConfig(stream=sys.stderr, level=logging.INFO, format="fake-server: %(message)s")
    logging.getLogger("aiohttp").setLevel(logging.CRITICAL)
    try:
        asyncio.run(serve(arguments))
    except (OSError, subprocess.CalledProcessError) as error:
        log.error("cannot start: %s", error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
