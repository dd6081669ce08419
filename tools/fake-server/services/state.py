"""What the server remembers: one Session per session id, and the World that
every session of one run shares (other players, accounts). Each service's
module adds the members it needs here.
"""

import copy
import itertools
import secrets

from . import game_with_friend
from . import profile_kinds
from .registry import Fault


# The device folder of the picture host under which players' pictures lie.
PICTURE_FOLDER = "iphone5"


class World:
    """What every session of one run sees alike: the other players."""

    def __init__(self):
        self.accounts = {}
        self.roster = copy.deepcopy(ROSTER)

    def player(self, player_id):
        return next((p for p in self.roster if p["id"] == player_id), None)

    def find_player(self, key, value):
        """The roster player whose `key` ("email", "userName", "token") is `value`."""
        return next((p for p in self.roster if p.get(key) == value), None)


class Session:
    """What the server remembers of one session id."""

    def __init__(self, number, device_type, base_url=""):
        self.number = number
        self.device_type = device_type
        self.checks = 0
        # Each check's spans as sent: (durations, timestamps).
        self.activity = []
        self.profile = new_profile(number, base_url)
        self.tips = copy.deepcopy(DEFAULT_TIPS)
        # The roster player this session logged in as with Facebook, or None.
        self.fb_player = None
        # Facebook access tokens that "refreshFbFriends" takes for expired.
        self.expired_tokens = []
        # The friends list: (player id, status) in order; status "" is a friend.
        self.friends = list(SEEDED_FRIENDS)
        self.games = []
        # Every "sendQuizLogs" call as sent: {"idQuiz", "data"}.
        self.quiz_logs = []
        # Games with friends: each game's last round data, by game id; the
        # quizzes handed out, by quiz id (quizzes.make_quiz).
        self.friend_rounds = {}
        self.handed_quizzes = {}
        self.friend_games_seeded = False
        # The quiz ids of the single, level-up and background games handed
        # out, the level-up games among them, and the ids reported received.
        self.single_games = []
        self.level_up_games = 0
        self.background_received = []
        # The checking back end of "sendQuizLogs" (quiz_results.py): the
        # quizzes handed out (quiz id text -> quiz_checker.HandedQuiz), the
        # matched opponents handed out, the logs accepted and the refusals
        # answered, and the settings of the games handed out from now on.
        self.handed = {}
        self.matched_opponents = set()
        self.accepted_quiz_logs = []
        self.quiz_log_refusals = []
        self.quiz_settings = {"questionCount": None, "timeout": None, "rightPercent": None, "bonuses": []}
        # Every "setFirstGameStarted" as sent: {"idQuiz", "timestamp"} (level_up.py).
        self.first_games_started = []


class ServerState:
    def __init__(self):
        self.sessions = {}
        self.world = World()
        self._numbers = itertools.count(1)
        # "https://127.0.0.1:<port>", set once the server listens.
        self.base_url = ""
        # Ids of the friend games handed out, for every session.
        self.game_numbers = itertools.count(1)
        # The question bank (question_bank.py), set up at start.
        self.question_bank = None
        # The asset quizzes as (quiz, timeout), handed to every session (quiz_results.py).
        self.asset_quizzes = []

    def new_session(self, device_type):
        sid = secrets.token_hex(16)
        self.sessions[sid] = Session(next(self._numbers), device_type, self.base_url)
        profile_kinds.apply(getattr(self, "profile_kind", profile_kinds.DEFAULT), self.sessions[sid].profile)
        game_with_friend.seed_games(self, self.sessions[sid])
        return sid

    def picture_url(self, name):
        return picture_url(self.base_url, name)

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


def picture_url(base_url, name):
    """A picture hosted by this server, under its players' device folder."""
    return "%s/pictures/%s/%s" % (base_url, PICTURE_FOLDER, name)


def new_profile(number, base_url=""):
    return {
        "id": "%d" % number,
        "nickname": "Guest%04d" % number,
        "email": "",
        "image": picture_url(base_url, "default.png"),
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
        "statInfo": dict(STAT_INFO),
        "zvModifiers": [],
        "gaDimensions": {},
        "firebaseUserProperties": {},
    }


DEFAULT_TIPS = [
    {"id": "1", "type": "info", "text": "Answer fast: points fall with the time you take."},
    {"id": "2", "type": "category.cater", "text": "Pick the categories you like best."},
    {"id": "3", "type": "category.unlocked", "text": "A new category is open: Science."},
    {"id": "4", "type": "update.app", "text": "A new version of the game is out."},
    {"id": "5", "type": "poll", "text": "A tip of a type this game does not know."},
    {"id": "3", "type": "info", "text": "A second tip under an id already used."},
]


# The other players of a run. Those with "fb_id" are Facebook users, all
# Facebook friends of one another; "token" is the access token that the
# Facebook plug-in hands out for them ("desktop-access-token" is the desktop
# plug-in's default).
ROSTER = [
    {"id": "p101", "userName": "Ada", "email": "ada@example.org", "level": 4, "picture": "ada.jpg",
     "fb_id": "fb101", "fb_name": "Ada Lind", "token": "desktop-access-token"},
    {"id": "p102", "userName": "Bram", "email": "bram@example.org", "level": 7, "picture": "bram.png",
     "fb_id": "fb102", "fb_name": "Bram Ode", "token": "fb-token-102"},
    {"id": "p103", "userName": "Cleo", "email": "cleo@example.org", "level": 2, "picture": "cleo.jpg"},
    {"id": "p104", "userName": "Dario", "email": "dario@example.org", "level": 9, "picture": "dario.jpg"},
    {"id": "p105", "userName": "Edda", "email": "edda@example.org", "level": 5, "picture": "edda.png",
     "fb_id": "fb105", "fb_name": "Edda Moor", "token": "fb-token-105"},
    {"id": "p106", "userName": "Femi", "email": "femi@example.org", "level": 3, "picture": "femi.jpg"},
]

# Every new session's friends list: an accepted friend, an invitation, then
# the friends of the seeded games (game_with_friend.seed_games), so that
# every game's friend is in the list.
SEEDED_FRIENDS = [("p103", ""), ("p104", "friendAccept"), ("p101", ""), ("p102", "")]

# A new player's statistics, every member the statistics screen shows.
STAT_INFO = {
    "level": 1, "quizzesWon": 0, "quizzesLost": 0, "winPercentage": 0, "usersWithHigherWin": 0,
    "totalPowerUpsUsed": 0, "powerUpsUsedPerQuiz": 0, "winsAgainstZevolant": 0, "losesAgainstZevolant": 0,
    "bestCategory": "", "worstCategory": "", "totalQuestionsCorrect": 0, "totalQuestionsIncorrect": 0,
    "totalAttempts": 0, "correctPercentage": 0, "usersWithHigherCorrect": 0, "mostConsecutiveQuestionsRight": 0,
    "MostConsecutiveQuizzesWon": 0,
}
