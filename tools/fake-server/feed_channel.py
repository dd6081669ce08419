"""The game server's feed over the socket channel (see socket_channel.py).

A client subscribes by sending a "message" whose text is a JSON-RPC request
for "feed.onUpdate" with "params" {"authkey", "userid"}: the key must equal
this run's key (made at start, given to tests in the ready line) and
"userid" (number or text) must name the profile id of a session. The client
is then subscribed for that user; a client may hold one subscription, the
last accepted one.

Pushes go through the control route POST /control/socket/feed
{"user", "type", "data"}: {"jsonrpc": "2.0", "result": {...}} is sent as a
string to every connected client subscribed for that user. Picture fields
of the records that hold a bare file name ("image" of a friend record, the
"friend"'s "image" of a game record) become addresses on this server's
picture host. The raw push route of the channel stays for malformed texts.

The key never reaches the log; neither do the messages' texts.
"""

import copy
import json
import logging
import secrets

from aiohttp import web

log = logging.getLogger("fake-server")

GAME_TYPES = ("game.update", "v3.game.update")
FRIEND_TYPES = ("friends.add", "v3.friends.add")


class FeedChannel:
    def __init__(self, channel, state):
        self.channel = channel
        self.state = state
        # 32 printable characters, like the real server's key.
        self.key = secrets.token_hex(16)
        self.subscriptions = {}  # sid -> user id text
        # Every subscription attempt: {"sid", "user", "accepted"}.
        self.attempts = []
        channel.on_event = self._on_event

    def add_control_routes(self, app, prefix="/control/socket"):
        app.router.add_post(prefix + "/feed", self._control_feed)
        app.router.add_get(prefix + "/subscriptions", self._control_subscriptions)
        app.router.add_post(prefix + "/feed/reset", self._control_reset)

    # --- subscriptions ------------------------------------------------------

    def _on_event(self, sid, event, args):
        if event != "message" or not args or not isinstance(args[0], str):
            return
        request = _parse(args[0])
        if not isinstance(request, dict) or request.get("method") != "feed.onUpdate":
            return
        params = request.get("params")
        params = params if isinstance(params, dict) else {}
        user = user_text(params.get("userid"))
        accepted = (params.get("authkey") == self.key and user is not None
                    and any(s.profile.get("id") == user for s in self.state.sessions.values()))
        self.attempts.append({"sid": sid, "user": user, "accepted": accepted})
        if accepted:
            self.subscriptions[sid] = user
            log.info("socket: client %s subscribed for user %s", sid, user)
        else:
            log.info("socket: client %s refused a subscription", sid)

    def subscribers(self, user):
        return [sid for sid, subscribed in self.subscriptions.items()
                if subscribed == user and self.channel.targets(sid)]

    # --- pushes ---------------------------------------------------------------

    def message(self, user, kind, data):
        data = copy.deepcopy(data)
        if isinstance(data, list):
            for record in data:
                self._host_pictures(kind, record)
        return json.dumps({"jsonrpc": "2.0", "result": {"user": user, "type": kind, "data": data}})

    def _host_pictures(self, kind, record):
        if not isinstance(record, dict):
            return
        holder = record.get("friend") if kind in GAME_TYPES else record if kind in FRIEND_TYPES else None
        if isinstance(holder, dict):
            image = holder.get("image")
            if isinstance(image, str) and image and "/" not in image:
                holder["image"] = self.state.picture_url(image)

    async def feed(self, user, kind, data):
        text = self.message(user, kind, data)
        sids = self.subscribers(user_text(user))
        for sid in sids:
            await self.channel.push(text, sid)
        log.info("socket: feed %r to %d client(s)", kind, len(sids))
        return len(sids)

    # --- control --------------------------------------------------------------

    async def _control_feed(self, request):
        body = _parse(await request.text())
        if not isinstance(body, dict) or user_text(body.get("user")) is None or "type" not in body:
            return web.json_response({"error": "{\"user\", \"type\", \"data\"} expected"}, status=400)
        sent = await self.feed(body["user"], body["type"], body.get("data", []))
        return web.json_response({"sent": sent})

    async def _control_subscriptions(self, request):
        current = [{"sid": sid, "user": user, "connected": bool(self.channel.targets(sid))}
                   for sid, user in self.subscriptions.items()]
        return web.json_response({"subscriptions": current, "attempts": self.attempts})

    async def _control_reset(self, request):
        """Forgets the attempts and the subscriptions of clients that left."""
        self.subscriptions = {sid: user for sid, user in self.subscriptions.items() if self.channel.targets(sid)}
        self.attempts = []
        return web.json_response({})


def user_text(value):
    """A user id as text: a string as it is, an integer in decimal; else None."""
    if isinstance(value, bool):
        return None
    if isinstance(value, int):
        return str(value)
    return value if isinstance(value, str) else None


def _parse(text):
    try:
        return json.loads(text)
    except ValueError:
        return None
