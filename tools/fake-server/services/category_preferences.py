"""Game: the player's category preferences, as the category screen sends them."""

from .registry import method


@method("Game", "setCategoriesPreferences", (("sid", "string"), ("data", "array")))
def set_categories_preferences(state, args):
    """Records each list as sent, per session."""
    session = state.session(args)
    if not hasattr(session, "category_preferences"):
        session.category_preferences = []
    session.category_preferences.append(args.get("data"))
    return {"code": 1}
