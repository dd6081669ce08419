"""The control route that plays a player following the link of the
verification e-mail (see accounts.py)."""

from aiohttp import web

from . import accounts
from .control_routes import json_body


def add_account_routes(app, server):
    """POST /control/accounts/verify {"email"}: that account's address is
    verified ("authLevel" 2); 404 when no account has it."""

    async def verify(request):
        body = await json_body(request)
        email = body.get("email") if isinstance(body, dict) else None
        if not accounts.verify(server.state, email):
            return web.json_response({"ok": False, "error": "no account with this address"}, status=404)
        return web.json_response({"ok": True})

    app.router.add_post("/control/accounts/verify", verify)
