"""The fake server's real-time channel.

Two endpoints on one aiohttp application:

- "/socket.io/": python-socketio speaking Engine.IO v4 / socket.io v5, with
  always_connect so that whatever is pushed while a client connects comes
  after its connect packet.
- "/v3/socket.io/": a small hand-written WebSocket endpoint speaking the
  Engine.IO v3 variant (the server connects the client unasked, the client
  pings). Its query can ask for faults, comma-separated in "fault":
    malformed  - after the connect packet, a run of malformed packets
    nopong     - the client's pings go unanswered
    close      - a WebSocket close once the greetings are sent
    drop       - the TCP connection cut once the greetings are sent
    badopen    - an open packet without ping periods
    noconnect  - no connect packet

Both record every event a client sends and can be driven by a test through
the control routes (add_control_routes): push a "message" (or another
event) to connected clients, close them, stop answering their pings, push
greetings to every new client, read what was received.

The log names clients and events only, never what they carry: the game's
subscription holds the channel's auth key.
"""

import asyncio
import json
import logging
import secrets

import engineio.packet as eio_packet
import socketio
from aiohttp import WSMsgType, web

log = logging.getLogger("fake-server")

V3_PATH = "/v3/socket.io/"

# What the "malformed" fault sends; every one of them must be dropped by the
# client without losing the connection.
MALFORMED = [
    "",  # an empty frame
    "9",  # no such Engine.IO packet
    "4",  # a message without a socket.io packet
    "49",  # no such socket.io packet
    "42",  # an event without data
    "42[",  # cut-off JSON
    '42{"message":1}',  # not an array
    "42[]",  # no name
    "42[1,2]",  # a name that is not a string
    '42["message","\\ud800"]',  # a lone surrogate
    '42/other,["message","elsewhere"]',  # another namespace
    '42["connect"]',  # a reserved name
    '451-["message",{"_placeholder":true,"num":0}]',  # binary event
    "431[]",  # an acknowledgement nobody asked for
    '0{"sid":"again","pingInterval":1,"pingTimeout":1}',  # a second open packet
    "40",  # a second connect
]


class Client:
    """One connected client, from either endpoint."""

    def __init__(self, sid, variant):
        self.sid = sid
        self.variant = variant  # "v4" or "v3"
        self.connected = True
        self.pings = 0  # v3: pings received from the client
        self.pongs = 0  # v4: pongs received from the client
        self.silenced = False  # pings neither sent (v4) nor answered (v3)
        self.emit = None  # coroutine (event, data)
        self.close = None  # coroutine ()
        self.transport_open = lambda: self.connected  # the WebSocket is still up
        self.ping_now = None  # v4: coroutine () sending one ping past the silence

    def describe(self):
        return {"sid": self.sid, "variant": self.variant, "connected": self.connected, "pings": self.pings,
                "pongs": self.pongs, "silenced": self.silenced}


class SocketChannel:
    def __init__(self, ping_interval=25.0, ping_timeout=20.0):
        self.ping_interval = ping_interval
        self.ping_timeout = ping_timeout
        self.sio = socketio.AsyncServer(async_mode="aiohttp", always_connect=True, ping_interval=ping_interval,
                                        ping_timeout=ping_timeout, logger=False, engineio_logger=False)
        self.clients = {}  # sid -> Client, in connection order
        self.received = []  # {"sid", "variant", "event", "args"}
        self.greetings = []  # texts pushed as "message" to every new client
        # Hooks for a server built around the channel: on_connect(sid) and
        # on_event(sid, event, args), plain functions or coroutines.
        self.on_connect = None
        self.on_event = None
        self._register_v4()

    # --- wiring -----------------------------------------------------------

    def attach(self, app):
        self.sio.attach(app, socketio_path="socket.io")
        app.router.add_get(V3_PATH, self.handle_v3)

    def add_control_routes(self, app, prefix="/control/socket"):
        app.router.add_get(prefix + "/clients", self._control_clients)
        app.router.add_get(prefix + "/received", self._control_received)
        app.router.add_post(prefix + "/push", self._control_push)
        app.router.add_post(prefix + "/close", self._control_close)
        app.router.add_post(prefix + "/silence", self._control_silence)
        app.router.add_post(prefix + "/greet", self._control_greet)
        app.router.add_post(prefix + "/reset", self._control_reset)

    # --- operations -------------------------------------------------------

    def targets(self, sid=None):
        return [c for c in self.clients.values() if c.connected and (sid is None or c.sid == sid)]

    async def push(self, text, sid=None, event="message"):
        targets = self.targets(sid)
        for client in targets:
            await client.emit(event, text)
        log.info("socket: pushed %r to %d client(s)", event, len(targets))
        return len(targets)

    async def close(self, sid=None):
        targets = self.targets(sid)
        for client in targets:
            await client.close()
        log.info("socket: closed %d client(s)", len(targets))
        return len(targets)

    async def silence(self, sid=None):
        targets = self.targets(sid)
        for client in targets:
            client.silenced = True
            if client.variant == "v4":
                await self._outwait_silenced_v4(client)
        log.info("socket: silenced %d client(s)", len(targets))
        return len(targets)

    async def _outwait_silenced_v4(self, client):
        """Leaves the time-out of a silenced v4 client to the client alone.

        The server also drops a WebSocket that sends nothing for ping interval
        plus ping timeout, which a client without pings reaches at the same
        moment as its own ping timeout. A long server-side wait, taken up by
        the pong to one last ping, keeps the close the client's.
        """
        self.sio.eio.ping_timeout = max(self.sio.eio.ping_timeout, 3600)
        if client.ping_now is not None:
            await client.ping_now()

    async def shutdown(self, seconds=1.0):
        """Closes every client and gives them `seconds` to leave."""
        await self.close()
        loop = asyncio.get_running_loop()
        deadline = loop.time() + seconds
        while any(c.transport_open() for c in self.clients.values()) and loop.time() < deadline:
            await asyncio.sleep(0.02)

    def reset(self):
        self.received = []
        self.greetings = []
        self.clients = {sid: c for sid, c in self.clients.items() if c.connected}

    async def _connected(self, client):
        self.clients[client.sid] = client
        log.info("socket: %s client %s connected", client.variant, client.sid)
        for text in self.greetings:
            await client.emit("message", text)
        await _call(self.on_connect, client.sid)

    def _disconnected(self, client):
        if client.connected:
            client.connected = False
            log.info("socket: %s client %s left", client.variant, client.sid)

    async def _record(self, client, event, args):
        self.received.append({"sid": client.sid, "variant": client.variant, "event": event, "args": list(args)})
        log.info("socket: %s client %s sent %r", client.variant, client.sid, event)
        await _call(self.on_event, client.sid, event, list(args))

    # --- Engine.IO v4 / socket.io v5 ----------------------------------------

    def _register_v4(self):
        sio = self.sio

        @sio.event
        async def connect(sid, environ):
            client = Client(sid, "v4")

            async def emit(event, data):
                await sio.emit(event, data, to=sid)

            async def close():
                await sio.disconnect(sid)

            client.emit = emit
            client.close = close
            self._watch_engine_socket(client)
            await self._connected(client)

        @sio.event
        async def disconnect(sid):
            client = self.clients.get(sid)
            if client:
                self._disconnected(client)

        @sio.on("*")
        async def any_event(event, sid, *args):
            client = self.clients.get(sid)
            if client:
                await self._record(client, event, args)

    def _watch_engine_socket(self, client):
        """Counts the client's pongs and lets a test stop the pings."""
        eio_sid = self.sio.manager.eio_sid_from_sid(client.sid, "/")
        sock = self.sio.eio.sockets.get(eio_sid)
        if sock is None:
            return
        receive = sock.receive
        send = sock.send

        async def counting_receive(pkt):
            if pkt.packet_type == eio_packet.PONG:
                client.pongs += 1
            await receive(pkt)

        async def silenceable_send(pkt):
            if client.silenced and pkt.packet_type == eio_packet.PING:
                # No ping, and nothing to wait for: the server stays quiet
                # instead of timing the client out.
                sock.last_ping = None
                return
            await send(pkt)

        sock.receive = counting_receive
        sock.send = silenceable_send
        client.ping_now = lambda: send(eio_packet.Packet(eio_packet.PING))
        client.transport_open = lambda: not sock.closed

    # --- Engine.IO v3 -------------------------------------------------------

    async def handle_v3(self, request):
        query = request.query
        if query.get("EIO") != "3" or query.get("transport") != "websocket":
            return web.Response(status=400, text="this endpoint speaks Engine.IO v3 over WebSocket only")
        faults = {name for name in query.get("fault", "").split(",") if name}
        ws = web.WebSocketResponse()
        await ws.prepare(request)
        client = Client("v3-" + secrets.token_hex(8), "v3")
        client.silenced = "nopong" in faults

        async def emit(event, data):
            if not ws.closed:
                await ws.send_str("42" + json.dumps([event, data]))

        async def close():
            await ws.close()

        client.emit = emit
        client.close = close
        client.transport_open = lambda: not ws.closed

        try:
            if "badopen" in faults:
                await ws.send_str('0{"sid":"%s","upgrades":[]}' % client.sid)
            else:
                await ws.send_str("0" + json.dumps({"sid": client.sid, "upgrades": [],
                                                    "pingInterval": int(self.ping_interval * 1000),
                                                    "pingTimeout": int(self.ping_timeout * 1000)}))
            if "noconnect" not in faults:
                await ws.send_str("40")
            if "malformed" in faults:
                for frame in MALFORMED:
                    await ws.send_str(frame)
                await ws.send_bytes(b"\x04binary")
            await self._connected(client)
            if "close" in faults:
                await ws.close()
                return ws
            if "drop" in faults:
                request.transport.abort()
                return ws
            async for message in ws:
                if message.type != WSMsgType.TEXT:
                    continue
                if not await self._v3_frame(client, ws, message.data):
                    break
        finally:
            self._disconnected(client)
        return ws

    async def _v3_frame(self, client, ws, frame):
        """One text frame from a v3 client; False when the client leaves."""
        if frame.startswith("2"):
            client.pings += 1
            if not client.silenced:
                await ws.send_str("3" + frame[1:])
        elif frame.startswith("41"):
            return False
        elif frame.startswith("1"):
            return False
        elif frame.startswith("42"):
            try:
                data = json.loads(frame[2:])
            except ValueError:
                data = None
            if isinstance(data, list) and data and isinstance(data[0], str):
                await self._record(client, data[0], data[1:])
            else:
                log.info("socket: v3 client %s sent a malformed event", client.sid)
        return True

    # --- control ------------------------------------------------------------

    async def _control_clients(self, request):
        return web.json_response({"clients": [c.describe() for c in self.clients.values()]})

    async def _control_received(self, request):
        return web.json_response({"received": self.received})

    async def _control_push(self, request):
        body = await _json_body(request)
        text = body.get("text")
        if not isinstance(text, str):
            return web.json_response({"error": "\"text\" must be a string"}, status=400)
        sent = await self.push(text, body.get("sid"), body.get("event", "message"))
        return web.json_response({"sent": sent})

    async def _control_close(self, request):
        body = await _json_body(request)
        return web.json_response({"closed": await self.close(body.get("sid"))})

    async def _control_silence(self, request):
        body = await _json_body(request)
        return web.json_response({"silenced": await self.silence(body.get("sid"))})

    async def _control_greet(self, request):
        body = await _json_body(request)
        text = body.get("text")
        if not isinstance(text, str):
            return web.json_response({"error": "\"text\" must be a string"}, status=400)
        self.greetings.append(text)
        return web.json_response({"greetings": len(self.greetings)})

    async def _control_reset(self, request):
        self.reset()
        return web.json_response({})


async def _json_body(request):
    text = await request.text()
    if not text:
        return {}
    try:
        body = json.loads(text)
    except ValueError:
        return {}
    return body if isinstance(body, dict) else {}


async def _call(hook, *args):
    if hook is None:
        return
    result = hook(*args)
    if asyncio.iscoroutine(result):
        await result
