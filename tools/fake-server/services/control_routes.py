"""The control endpoint: tests script answers, hold and release them, read
the requests received and reset the server (see control.py)."""

import json
import logging

from aiohttp import web

import control
from . import friends
from . import profile_kinds
from . import home_feed

log = logging.getLogger("fake-server")


def add_routes(app, server):
    """Mounts the control routes of `server` (its `control` and `state`)."""
    routes = Routes(server)
    app.router.add_post("/control/script", routes.script)
    app.router.add_post("/control/release", routes.release)
    app.router.add_post("/control/reset", routes.reset)
    app.router.add_get("/control/requests", routes.requests)
    app.router.add_get("/control/sessions", routes.sessions)
    app.router.add_get("/control/session", routes.session)
    app.router.add_post("/control/session", routes.patch_session)
    app.router.add_get("/control/world", routes.world)
    app.router.add_post("/control/profile-kind", routes.profile_kind)
    home_feed.add_routes(app, server)
    from . import gallery_avatars
    gallery_avatars.add_routes(app, server)
    from . import roster
    roster.add_routes(app, server)


async def json_body(request):
    """The request's JSON body, {} when empty or not JSON."""
    text = await request.text()
    try:
        value = json.loads(text) if text.strip() else {}
    except ValueError:
        value = {}
    return value


class Routes:
    def __init__(self, server):
        self.server = server

    async def script(self, request):
        try:
            scripts = json.loads(await request.text())
            if not isinstance(scripts, list):
                scripts = [scripts]
            for script in scripts:
                control.check_script(script)
        except (ValueError, control.ScriptError) as error:
            return web.json_response({"ok": False, "error": str(error)}, status=400)
        for script in scripts:
            self.server.control.add(script)
            log.info("control: script for %s", script["target"])
        return web.json_response({"ok": True})

    async def release(self, request):
        """{"target": ...} releases the held answers of that target, {} all."""
        options = await json_body(request)
        target = options.get("target") if isinstance(options, dict) else None
        if target is not None and not isinstance(target, str):
            return web.json_response({"ok": False, "error": "target must be text"}, status=400)
        released = self.server.control.release(target)
        log.info("control: released %d held answers", released)
        return web.json_response({"ok": True, "released": released})

    async def reset(self, request):
        options = await json_body(request)
        self.server.control.reset()
        if isinstance(options, dict) and options.get("sessions"):
            self.server.state.reset()
        log.info("control: reset")
        return web.json_response({"ok": True})

    async def requests(self, _request):
        return web.json_response({"requests": list(self.server.control.journal)})

    async def sessions(self, _request):
        return web.json_response({"count": len(self.server.state.sessions)})

    def _session_view(self, session):
        return {
            "profile": session.profile,
            "friends": friends.friend_records(self.server.state, session),
            "fbPlayer": session.fb_player,
            "expiredTokens": session.expired_tokens,
            "games": session.games,
            "quizLogs": session.quiz_logs,
            "singleGames": session.single_games,
            "backgroundReceived": session.background_received,
            "tips": session.tips,
        }

    async def session(self, request):
        """?sid=... : that session's profile, friends, Facebook player,
        expired tokens and games."""
        found = self.server.state.sessions.get(request.query.get("sid", ""))
        if found is None:
            return web.json_response({"ok": False, "error": "unknown session"}, status=404)
        return web.json_response(self._session_view(found))

    async def patch_session(self, request):
        """{"sid", "profile"?: members to set, "expiredTokens"?: [...],
        "friends"?: [{"id", "status"}], "games"?: [...], "tips"?: [...]}; answers the
        state."""
        patch = await json_body(request)
        if not isinstance(patch, dict):
            return web.json_response({"ok": False, "error": "a patch is an object"}, status=400)
        found = self.server.state.sessions.get(patch.get("sid", "")) if isinstance(patch.get("sid"), str) else None
        if found is None:
            return web.json_response({"ok": False, "error": "unknown session"}, status=404)
        profile = patch.get("profile", {})
        tokens = patch.get("expiredTokens", found.expired_tokens)
        entries = patch.get("friends")
        games = patch.get("games", found.games)
        if (not isinstance(profile, dict) or not isinstance(tokens, list)
                or not all(isinstance(t, str) for t in tokens) or not isinstance(games, list)
                or (entries is not None and not (isinstance(entries, list) and all(
                    isinstance(e, dict) and isinstance(e.get("id"), str) for e in entries)))):
            return web.json_response({"ok": False, "error": "malformed patch"}, status=400)
        tips = patch.get("tips")
        if tips is not None and not (isinstance(tips, list) and all(isinstance(t, dict) for t in tips)):
            return web.json_response({"ok": False, "error": "malformed tips"}, status=400)
        found.profile.update(profile)
        found.expired_tokens = list(tokens)
        found.games = games
        if tips is not None:
            found.tips = tips
        if entries is not None:
            found.friends = [(e["id"], e.get("status") or "") for e in entries]
        log.info("control: session patched")
        return web.json_response(self._session_view(found))

    async def world(self, _request):
        """The roster, each player with the URL of the picture."""
        state = self.server.state
        roster = [dict(player, image=state.picture_url(player["picture"])) for player in state.world.roster]
        return web.json_response({"roster": roster})

    async def profile_kind(self, request):
        """{"kind": one of profile_kinds.KINDS}: the profile of every session
        created from now on."""
        body = await json_body(request)
        kind = body.get("kind") if isinstance(body, dict) else None
        if kind not in profile_kinds.KINDS:
            return web.json_response({"ok": False, "error": "unknown profile kind",
                                      "kinds": sorted(profile_kinds.KINDS)}, status=400)
        self.server.state.profile_kind = kind
        log.info("control: new sessions are %s", kind)
        return web.json_response({"ok": True, "kind": kind})
