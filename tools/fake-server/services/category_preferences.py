"""Game: the player's category preferences, as the category screen loads and
sends them, and the control route that seeds and reads them."""

import copy

from aiohttp import web

from .registry import method

# The five steps of a preference slider.
STEPS = (0, 0.25, 0.5, 0.75, 1)

# Four categories in screen order, the third one locked.
DEFAULT_CATEGORIES = [
    {"name": "Science", "locked": 0, "subcategories": [
        {"id": 11, "name": "Space", "preference": 0.5},
        {"id": 12, "name": "Animals", "preference": 0.75}]},
    {"name": "Geography", "locked": 0, "subcategories": [
        {"id": 21, "name": "Capitals", "preference": 1},
        {"id": 22, "name": "Flags", "preference": 0.25},
        {"id": 23, "name": "Rivers", "preference": 0}]},
    {"name": "History", "locked": 1, "unlockLevel": 5},
    {"name": "Sports", "locked": 0, "subcategories": [
        {"id": 41, "name": "Football", "preference": 0.5}]},
]


def categories(session):
    """The session's categories, the default set until seeded."""
    if not hasattr(session, "categories"):
        session.categories = copy.deepcopy(DEFAULT_CATEGORIES)
    return session.categories


def sent(session):
    """Every "setCategoriesPreferences" request of the session, as sent."""
    if not hasattr(session, "category_preferences"):
        session.category_preferences = []
    return session.category_preferences


def well_formed(data):
    """A list of {"name", "subcategories"?: [{"preference", "name", "id"}]},
    each preference one of the five steps."""
    if not isinstance(data, list):
        return False
    for category in data:
        if not isinstance(category, dict) or not isinstance(category.get("name"), str):
            return False
        subs = category.get("subcategories", [])
        if not isinstance(subs, list):
            return False
        for sub in subs:
            if not isinstance(sub, dict) or not isinstance(sub.get("name"), str):
                return False
            if not isinstance(sub.get("id"), int) or isinstance(sub.get("id"), bool):
                return False
            preference = sub.get("preference")
            if isinstance(preference, bool) or not isinstance(preference, (int, float)) or preference not in STEPS:
                return False
    return True


@method("Game", "getCategoriesPreferences", (("sid", "string"),))
def get_categories_preferences(state, args):
    """The categories in screen order; locked ones carry "unlockLevel",
    unlocked ones their subcategories."""
    return copy.deepcopy(categories(state.session(args)))


@method("Game", "setCategoriesPreferences", (("sid", "string"), ("data", "array")))
def set_categories_preferences(state, args):
    """Keeps each well-formed list for the next load: {"code": 1}. An unknown
    session or a malformed list: {"code": 0}, nothing kept."""
    session = state.find_session(args)
    if session is None:
        return {"code": 0}
    data = args.get("data")
    sent(session).append(data)
    if not well_formed(data):
        return {"code": 0}
    preferences = {}
    for category in data:
        for sub in category.get("subcategories", []):
            preferences[sub["id"]] = sub["preference"]
    for category in categories(session):
        for sub in category.get("subcategories", []):
            if sub.get("id") in preferences:
                sub["preference"] = preferences[sub["id"]]
    return {"code": 1}


def add_category_routes(app, server):
    """GET /control/categories?sid=... : {"categories", "requests"} (every
    "setCategoriesPreferences" data as sent, the last one last).
    POST /control/categories {"sid", "categories": [...]}: seeds the list."""

    def find(sid):
        return server.state.sessions.get(sid) if isinstance(sid, str) else None

    async def read(request):
        found = find(request.query.get("sid", ""))
        if found is None:
            return web.json_response({"ok": False, "error": "unknown session"}, status=404)
        return web.json_response({"categories": categories(found), "requests": sent(found)})

    async def seed(request):
        try:
            body = await request.json()
        except ValueError:
            body = None
        found = find(body.get("sid")) if isinstance(body, dict) else None
        if found is None or not isinstance(body.get("categories"), list):
            return web.json_response({"ok": False, "error": "malformed seed"}, status=400)
        found.categories = copy.deepcopy(body["categories"])
        return web.json_response({"ok": True})

    app.router.add_get("/control/categories", read)
    app.router.add_post("/control/categories", seed)
