"""Opponent matching: Game.getMatchedOpponents and GameWithFriend.getTopicPictures.

Game.getMatchedOpponents answers {"realMatch": the first roster player,
"possibleMatches": the candidates in groups of up to three}; by default there
are twelve candidates (the other roster players, then players made up for
matching), each {"id", "nickname", "level", "compatibility" (50-99), "image"}.
Every id handed out, the real match's included, is remembered by the session:
its quiz logs may name them as "opponentsLog" users, as they may name the
game's own character "0" in a level-up game.

GameWithFriend.getTopicPictures lists the topic pictures, thirty by default.

The run's settings (`World.matching`, back to the defaults on a reset with
sessions), through the control endpoint:

  POST /control/matching {"candidates"?: 0-30, "topicPictures"?: 0-100}
  GET  /control/matching

A picture that answers 404 is a script of its path, as for any request.
"""

from aiohttp import web

from . import quiz_results
from .control_routes import json_body
from .game import player_record
from .game_with_friend import TOPIC_PICTURES
from .question_bank import bank_of
from .registry import method

DEFAULT_CANDIDATES = 12
MAX_CANDIDATES = 30
MAX_TOPIC_PICTURES = 100
GROUP = 3

# Players who exist only to be matched, after the roster's.
MATCH_NAMES = ["Gus", "Hana", "Ivo", "Juno", "Kai", "Lea", "Milo", "Nora", "Otto", "Pia", "Quin", "Rhea", "Sami",
               "Tove", "Uli", "Vera", "Wim", "Xena", "Yann", "Zita", "Arlo", "Bea", "Cato", "Dina", "Eli"]


def settings(state):
    """The run's matching settings, made with the defaults on first use."""
    found = getattr(state.world, "matching", None)
    if found is None:
        found = {"candidates": DEFAULT_CANDIDATES, "topicPictures": TOPIC_PICTURES}
        state.world.matching = found
    return found


def match_players(state):
    """Every player a match may name: the roster, then the made-up ones."""
    made_up = [{"id": "m%d" % (201 + number), "userName": name, "level": 1 + (number * 7) % 30,
                "picture": "match-%s.jpg" % name.lower()} for number, name in enumerate(MATCH_NAMES)]
    return state.world.roster + made_up


@method("Game", "getMatchedOpponents", (("sid", "string"),))
def get_matched_opponents(state, args):
    session = state.session(args)
    bank = bank_of(state)
    players = match_players(state)[:1 + settings(state)["candidates"]]
    records = [player_record(state, player, bank.random.randint(50, 99)) for player in players]
    groups = [records[i:i + GROUP] for i in range(1, len(records), GROUP)]
    quiz_results.remember_matched(session, [record["id"] for record in records])
    return {"realMatch": records[0], "possibleMatches": groups}


@method("GameWithFriend", "getTopicPictures", (("sid", "string"),))
def get_topic_pictures(state, args):
    state.session(args)
    count = settings(state)["topicPictures"]
    return [state.picture_url("topic-%02d.jpg" % number) for number in range(1, count + 1)]


def add_matching_routes(app, server):
    app.router.add_get("/control/matching", lambda request: read_settings(server))
    app.router.add_post("/control/matching", lambda request: set_settings(server, request))


async def read_settings(server):
    return web.json_response(settings(server.state))


def _count(value, highest):
    return isinstance(value, int) and not isinstance(value, bool) and 0 <= value <= highest


async def set_settings(server, request):
    options = await json_body(request)
    if not isinstance(options, dict):
        return web.json_response({"ok": False, "error": "settings are an object"}, status=400)
    limits = {"candidates": MAX_CANDIDATES, "topicPictures": MAX_TOPIC_PICTURES}
    unknown = sorted(key for key in options if key not in limits)
    if unknown:
        return web.json_response({"ok": False, "error": "unknown settings: %s" % ", ".join(unknown)}, status=400)
    for key, highest in limits.items():
        if key in options and not _count(options[key], highest):
            return web.json_response({"ok": False, "error": "%s must be 0 to %d" % (key, highest)}, status=400)
    current = settings(server.state)
    current.update(options)
    return web.json_response(current)
