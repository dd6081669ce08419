"""The control route that reads what a session reported (see reporting.py)."""

from aiohttp import web

from .reporting import reports


def add_report_routes(app, server):
    """GET /control/reports?sid=... : the session's "referrers",
    "deviceTokens", "pingbacks", "timings" (without "sid"), "purchases"
    (every receipt sent) and its "profile"."""

    async def read(request):
        found = server.state.sessions.get(request.query.get("sid", ""))
        if found is None:
            return web.json_response({"ok": False, "error": "unknown session"}, status=404)
        return web.json_response(dict(reports(found), profile=found.profile))

    app.router.add_get("/control/reports", read)
