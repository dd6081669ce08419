"""Game: the player's settings kept in the profile."""

from .registry import method

# The quiz speeds the settings screen offers.
GAME_SPEEDS = ("faster", "normal", "slower")


@method("Game", "setDefaultSpeed", (("sid", "string"), ("value", "string")))
def set_default_speed(state, args):
    """Stores the speed as the profile's "gameSpeed"; code 0 for another value."""
    session = state.session(args)
    value = args.get("value")
    if value not in GAME_SPEEDS:
        return {"code": 0}
    session.profile["gameSpeed"] = value
    return {"code": 1}
