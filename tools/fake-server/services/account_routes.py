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
    add_account_read_route(app, server)


def add_account_read_route(app, server):
    """GET /control/accounts?email=...: that account as the server keeps it,
    {"email", "id", "nickname", "authLevel", "userNameRequired"} (never its
    password hash); 404 when no account has the address."""

    async def read(request):
        email = request.query.get("email", "")
        account = server.state.world.accounts.get(email.lower()) if email else None
        if account is None:
            return web.json_response({"ok": False, "error": "no account with this address"}, status=404)
        profile = account["profile"]
        return web.json_response({"email": account["email"], "id": profile.get("id"),
                                  "nickname": profile.get("nickname"), "authLevel": profile.get("authLevel"),
                                  "userNameRequired": profile.get("userNameRequired")})

    app.router.add_get("/control/accounts", read)
