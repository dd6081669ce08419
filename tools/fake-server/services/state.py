"""What the server remembers: one Session per session id, and the World that
every session of one run shares (other players, accounts). Each service's
module adds the members it needs here.
"""

import copy
import itertools
import secrets

from .registry import Fault


class World:
    """What every session of one run sees alike."""

    def __init__(self):
        self.accounts = {}


class Session:
    """What the server remembers of one session id."""

    def __init__(self, number, device_type):
        self.number = number
        self.device_type = device_type
        self.checks = 0
        # Each check's spans as sent: (durations, timestamps).
        self.activity = []
        self.profile = new_profile(number)
        self.tips = copy.deepcopy(DEFAULT_TIPS)


class ServerState:
    def __init__(self):
        self.sessions = {}
        self.world = World()
        self._numbers = itertools.count(1)

    def new_session(self, device_type):
        sid = secrets.token_hex(16)
        self.sessions[sid] = Session(next(self._numbers), device_type)
        return sid

    def find_session(self, args):
        """The session named by the call's "sid", or None."""
        sid = args.get("sid") if isinstance(args, dict) else None
        return self.sessions.get(sid) if isinstance(sid, str) else None

    def session(self, args):
        """The session named by the call's "sid"; a fault when unknown."""
        found = self.find_session(args)
        if found is None:
            raise Fault("client", "unknown session")
        return found

    def reset(self):
        self.sessions.clear()
        self.world = World()


def new_profile(number):
    return {
        "id": "u%d" % number,
        "nickname": "Guest%04d" % number,
        "image": "https://127.0.0.1/avatars/default.png",
        "customImages": [],
        "level": 1,
        "totalPoints": 0,
        "isLevelUpActive": False,
        "isMaxPointsInLevelUpReached": False,
        "tries": 3,
        "hours": 24,
        "triesLeft": 3,
        "hoursLeft": 0,
        "minutesLeft": 0,
        "gameSpeed": "normal",
        "fbConnected": 0,
        "authLevel": 0,
        "registrationRequired": 0,
        "limitsInfo": {"quizzesLeft": 10, "quizzes": 10, "hours": 24, "hoursLeft": 0, "minutesLeft": 0,
                       "notifyMe": 0},
        "userNameRequired": 0,
        "powerUps": {"copyCat": 3, "remove2": 3, "doubleDown": 3},
        "showReviewRequest": False,
        "anonymousGamesLimit": 5,
        "statInfo": {},
        "zvModifiers": [],
        "gaDimensions": {},
        "firebaseUserProperties": {},
    }


DEFAULT_TIPS = [
    {"id": "1", "type": "info", "text": "Answer fast: points fall with the time you take."},
    {"id": "2", "type": "category.cater", "text": "Pick the categories you like best."},
    {"id": "3", "type": "category.unlocked", "text": "A new category is open: Science."},
]
