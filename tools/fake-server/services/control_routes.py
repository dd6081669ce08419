"""The control endpoint: tests script answers, hold and release them, read
the requests received and reset the server (see control.py)."""

import json
import logging

from aiohttp import web

import control

log = logging.getLogger("fake-server")


def add_routes(app, server):
    """Mounts the control routes of `server` (its `control` and `state`)."""
    routes = Routes(server)
    app.router.add_post("/control/script", routes.script)
    app.router.add_post("/control/release", routes.release)
    app.router.add_post("/control/reset", routes.reset)
    app.router.add_get("/control/requests", routes.requests)
    app.router.add_get("/control/sessions", routes.sessions)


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
