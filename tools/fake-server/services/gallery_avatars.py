"""The avatar gallery's picture list: "Auth.getDefaultAvatars" with a length
set through the control route, and the gallery's awkward pictures.

  POST /control/default-avatars {"count": N, "odd": bool}

"count" (0 to 1000) sets how many default avatars the list holds, "avatar-1"
to "avatar-N" hosted on the picture host, PNG and JPEG by turns; with "odd"
the list starts with a corrupt picture and URLs whose last segment is "..",
"." or empty, one with a query and one without any "/" (which the game never
fetches). {} goes back to the usual list. Picture fetches show in the
request record like every request.
"""

import logging

from aiohttp import web

from . import auth
from .registry import method

log = logging.getLogger("fake-server")

MAX_COUNT = 1000


def gallery_list(state):
    """The list the control route set, or None for the usual one."""
    options = getattr(state, "gallery_avatars", None)
    if options is None:
        return None
    names = ["avatar-%d.%s" % (n, "png" if n % 2 else "jpg") for n in range(1, options["count"] + 1)]
    urls = [state.picture_url(name) for name in names]
    if options["odd"]:
        urls = [state.picture_url("avatar-0_corrupt.png"), state.picture_url(".."), state.picture_url("."),
                state.picture_url(""), state.picture_url("avatar-q.png") + "?size=big", "avatar-bare.png"] + urls
    return urls


@method("Auth", "getDefaultAvatars", (("sid", "string"),))
def get_default_avatars(state, args):
    listed = gallery_list(state)
    if listed is None:
        return auth.get_default_avatars(state, args)
    state.session(args)
    return listed


def add_routes(app, server):
    async def default_avatars(request):
        try:
            body = await request.json() if (await request.text()).strip() else {}
        except ValueError:
            body = None
        if not isinstance(body, dict):
            return web.json_response({"ok": False, "error": "a JSON object is needed"}, status=400)
        if not body:
            server.state.gallery_avatars = None
            return web.json_response({"ok": True})
        count = body.get("count", 0)
        if not isinstance(count, int) or isinstance(count, bool) or not 0 <= count <= MAX_COUNT:
            return web.json_response({"ok": False, "error": "count must be 0 to %d" % MAX_COUNT}, status=400)
        server.state.gallery_avatars = {"count": count, "odd": bool(body.get("odd"))}
        log.info("control: %d default avatars%s", count, " with odd ones" if body.get("odd") else "")
        return web.json_response({"ok": True})

    app.router.add_post("/control/default-avatars", default_avatars)
