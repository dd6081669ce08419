#!/usr/bin/python3
"""The local fake game server.

Serves the seven JSON-WSP service descriptions and answers their calls over
HTTPS on 127.0.0.1, with a certificate from a throwaway authority whose
certificate it writes to --cert-dir as "ca.pem". A second, plain-HTTP port on
127.0.0.1 is the control endpoint through which tests script answers and read
the requests received (see control.py).

When both ports listen it prints one JSON line on stdout:
  {"ready": true, "address": "127.0.0.1:<port>", "port": <port>,
   "controlPort": <port>, "caFile": "<cert-dir>/ca.pem",
   "socketPort": <port>, "socketKey": "<this run's feed key>"}
The socket channel (socket_channel.py, feed_channel.py) serves wss on the
socket port with the same certificate.
It stops on SIGTERM or SIGINT. Its log (stderr) names requests by path and
method only: arguments, bodies and header values are never written there.

Run it with Debian's /usr/bin/python3 (python3-aiohttp).
"""

import argparse
import asyncio
import json
import logging
import signal
import ssl
import sys

from aiohttp import web

import certs
import control
import feed_channel
import pictures
import services
import socket_channel
from services import control_routes
from services.question_bank import DEFAULT_FOLDER, DEFAULT_SEED, BankError, QuestionBank
from services.quiz_routes import add_quiz_routes
from services.report_routes import add_report_routes
from services.account_routes import add_account_routes
from services.quiz_log_routes import add_quiz_log_routes
from services.quiz_results import load_asset_quizzes
from services.matching import add_matching_routes
from services.category_preferences import add_category_routes

HOST = "127.0.0.1"
# In-flight answers (delayed ones) get this long to finish when stopping.
SHUTDOWN_SECONDS = 0.5

log = logging.getLogger("fake-server")


class GameServer:
    def __init__(self):
        self.state = services.ServerState()
        self.control = control.Control()
        self.socket = socket_channel.SocketChannel()
        self.feed = feed_channel.FeedChannel(self.socket, self.state)
        self.base_url = ""
        self.by_description = {services.description_path(slug): (name, slug) for name, slug in services.SERVICES}
        self.by_endpoint = {services.endpoint_path(slug): name for name, slug in services.SERVICES}

    # --- the game's side -------------------------------------------------

    def app(self):
        app = web.Application()
        players = [player["picture"].rpartition(".")[0] for player in services.state.ROSTER]
        pictures.install(app, self.control, players)
        app.router.add_route("*", "/{tail:.*}", self.handle)
        return app

    async def handle(self, request):
        body = await request.read()
        body_text = body.decode("utf-8", "replace")
        if request.method == "GET" and request.path in self.by_description:
            name, slug = self.by_description[request.path]
            entry = self.control.record(request, body_text, request.path)
            answer = self.answer_description(name, slug)
        elif request.method == "POST" and request.path in self.by_endpoint:
            name = self.by_endpoint[request.path]
            envelope, target = parse_envelope(body_text, name)
            entry = self.control.record(request, body_text, target)
            answer = self.answer_call(name, envelope)
        else:
            entry = self.control.record(request, body_text, request.path)
            answer = Answer(404, fault_body("client", "no such service"))
        return await self.send(request, entry, answer)

    def answer_description(self, name, slug):
        return Answer(200, services.description(name, slug, self.base_url))

    def answer_call(self, service, envelope):
        if isinstance(envelope, services.Fault):
            return Answer(400, fault_body(envelope.code, envelope.message))
        method_name = envelope["methodname"]
        handler = services.find(service, method_name)
        if handler is None:
            return Answer(200, fault_body("client", "no such method"))
        args = envelope.get("args", {})
        try:
            result = handler(self.state, args)
        except services.Fault as fault:
            return Answer(200, fault_body(fault.code, fault.message))
        return Answer(200, response_body(service, method_name, envelope, result))

    async def send(self, request, entry, answer):
        script = self.control.take(entry["target"])
        if script:
            answer = scripted(script, answer, entry["target"])
        await self.control.hold(entry["target"], control.hold_seconds(script))
        if answer.delay:
            await asyncio.sleep(answer.delay)
        named = "" if entry["target"] == request.path else " " + entry["target"]
        if answer.drop:
            entry["status"] = "dropped"
            log.info("%s %s%s -> dropped", request.method, request.path, named)
            if request.transport is not None:
                request.transport.abort()
            raise asyncio.CancelledError()
        entry["status"] = answer.status
        log.info("%s %s%s -> %d", request.method, request.path, named, answer.status)
        if answer.raw is not None:
            response = web.Response(status=answer.status, text=answer.raw, content_type="text/plain")
        else:
            response = web.Response(status=answer.status, text=json.dumps(answer.body, separators=(",", ":")),
                                    content_type="application/json")
        if "gzip" in request.headers.get("Accept-Encoding", ""):
            response.enable_compression()
        return response

    # --- the tests' side -------------------------------------------------

    def control_app(self):
        app = web.Application()
        control_routes.add_routes(app, self)
        add_report_routes(app, self)
        add_account_routes(app, self)
        add_quiz_routes(app, self)
        add_quiz_log_routes(app, self)
        add_matching_routes(app, self)
        add_category_routes(app, self)
        self.socket.add_control_routes(app)
        self.feed.add_control_routes(app)
        return app

    def socket_app(self):
        app = web.Application()
        self.socket.attach(app)
        return app


class Answer:
    def __init__(self, status, body=None, raw=None):
        self.status = status
        self.body = body
        self.raw = raw
        self.delay = 0
        self.drop = False


def scripted(script, usual, target):
    status = script.get("status", 200)
    if "result" in script:
        service, _, method_name = target.partition(".")
        answer = Answer(status, response_body(service, method_name, {}, script["result"]))
    elif "body" in script:
        answer = Answer(status, script["body"])
    elif "raw" in script:
        answer = Answer(status, raw=script["raw"])
    elif "status" in script and status != usual.status:
        answer = Answer(status, fault_body("server", "scripted status %d" % status))
    else:
        answer = usual
    answer.delay = script.get("delay", 0)
    answer.drop = bool(script.get("drop", False))
    return answer


def parse_envelope(text, service):
    """The call envelope and the target it names, or a Fault and the service."""
    try:
        envelope = json.loads(text)
    except ValueError:
        return services.Fault("client", "the request is not JSON"), service
    if not isinstance(envelope, dict) or envelope.get("type") != "jsonwsp/request":
        return services.Fault("client", "not a jsonwsp/request"), service
    method_name = envelope.get("methodname")
    if not isinstance(method_name, str) or not method_name:
        return services.Fault("client", "methodname missing"), service
    target = service + "." + method_name
    if envelope.get("servicename") != service:
        return services.Fault("client", "servicename does not match the endpoint"), target
    return envelope, target


def response_body(service, method_name, envelope, result):
    body = {"type": "jsonwsp/response", "version": "1.0", "servicename": service, "methodname": method_name,
            "result": result}
    if "mirror" in envelope:
        body["reflection"] = envelope["mirror"]
    return body


def fault_body(code, message):
    return {"type": "jsonwsp/fault", "version": "1.0", "fault": {"code": code, "string": message}}


async def serve(arguments):
    ca_file, cert_file, key_file = certs.make_certificates(arguments.cert_dir)
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(cert_file, key_file)

    server = GameServer()
    server.state.question_bank = QuestionBank(arguments.iso_codes_dir, arguments.seed)
    if arguments.assets_dir:
        server.state.asset_quizzes = load_asset_quizzes(arguments.assets_dir)
    server.state.profile_kind = arguments.profile_kind
    game_runner = web.AppRunner(server.app(), access_log=None, handle_signals=False)
    control_runner = web.AppRunner(server.control_app(), access_log=None, handle_signals=False)
    socket_runner = web.AppRunner(server.socket_app(), access_log=None, handle_signals=False)
    await game_runner.setup()
    await control_runner.setup()
    await socket_runner.setup()
    try:
        await web.TCPSite(game_runner, HOST, arguments.port, ssl_context=tls,
                          shutdown_timeout=SHUTDOWN_SECONDS).start()
        await web.TCPSite(control_runner, HOST, arguments.control_port,
                          shutdown_timeout=SHUTDOWN_SECONDS).start()
        await web.TCPSite(socket_runner, HOST, arguments.socket_port, ssl_context=tls,
                          shutdown_timeout=SHUTDOWN_SECONDS).start()
        port = game_runner.addresses[0][1]
        control_port = control_runner.addresses[0][1]
        socket_port = socket_runner.addresses[0][1]
        server.base_url = "https://%s:%d" % (HOST, port)
        server.state.base_url = server.base_url

        stop = asyncio.Event()
        loop = asyncio.get_running_loop()
        for number in (signal.SIGTERM, signal.SIGINT):
            loop.add_signal_handler(number, stop.set)

        ready = {"ready": True, "address": "%s:%d" % (HOST, port), "port": port, "controlPort": control_port,
                 "caFile": ca_file, "socketPort": socket_port, "socketKey": server.feed.key}
        sys.stdout.write(json.dumps(ready) + "\n")
        sys.stdout.flush()
        log.info("listening on %s:%d, control on %s:%d", HOST, port, HOST, control_port)
        await stop.wait()
        log.info("stopping")
        await server.socket.shutdown(SHUTDOWN_SECONDS)
    finally:
        await game_runner.cleanup()
        await control_runner.cleanup()
        await socket_runner.cleanup()


def main():
    parser = argparse.ArgumentParser(description="Local fake game server (JSON-WSP over HTTPS).")
    parser.add_argument("--cert-dir", required=True, help="folder for ca.pem and the server's certificate")
    parser.add_argument("--port", type=int, default=0, help="HTTPS port (0: any free port)")
    parser.add_argument("--control-port", type=int, default=0, help="control port (0: any free port)")
    parser.add_argument("--iso-codes-dir", default=DEFAULT_FOLDER,
                        help="iso-codes JSON folder of the question bank (default %(default)s)")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED, help="seed of the question bank's draws")
    parser.add_argument("--socket-port", type=int, default=8081, help="socket.io (wss) port (0: any free port)")
    parser.add_argument("--assets-dir", default="",
                        help="folder of the asset quizzes getGame_-1_iphone5.json ... (the assets tool's res/)")
    parser.add_argument("--profile-kind", default=services.profile_kinds.DEFAULT,
                        choices=sorted(services.profile_kinds.KINDS),
                        help="the profile of every new session (default %(default)s)")
    arguments = parser.parse_args()
    logging.basicConfig(stream=sys.stderr, level=logging.INFO, format="fake-server: %(message)s")
    # aiohttp's own loggers would print request lines and tracebacks.
    logging.getLogger("aiohttp").setLevel(logging.CRITICAL)
    try:
        asyncio.run(serve(arguments))
    except (certs.CertError, BankError, OSError) as error:
        log.error("cannot start: %s", error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
