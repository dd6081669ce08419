"""The seven services of the fake game server: their descriptions, the method
table and the state kept per session id.

A method is a function taking the server state and the call's "args" object
and returning the call's "result" value; raising Fault answers with a
JSON-WSP fault instead. Later work adds methods with the `method` decorator
(or `register`), next to the ones here.
"""

import copy
import itertools
import secrets

# (name the callers use, slug of its description path).
SERVICES = [
    ("Auth", "auth"),
    ("Game", "game"),
    ("Friends", "friends"),
    ("GameWithFriend", "game-with-friend"),
    ("Purchases", "purchases"),
    ("Tips", "tips"),
    ("Logging", "logging"),
]

SERVICE_NAMES = [name for name, _ in SERVICES]


def description_path(slug):
    return "/spec/v.3/api-%s-jsonwsp.json" % slug


def endpoint_path(slug):
    return "/api/v.3/%s/jsonwsp" % slug


class Fault(Exception):
    """A JSON-WSP fault: the reply carries "fault" and no "result"."""

    def __init__(self, code, message):
        super().__init__(message)
        self.code = code
        self.message = message


# (service, method) -> (handler, ((parameter name, JSON-WSP type), ...))
METHODS = {}


def register(service, name, handler, params=()):
    METHODS[(service, name)] = (handler, tuple(params))


def method(service, name, params=()):
    def wrap(handler):
        register(service, name, handler, params)
        return handler
    return wrap


def find(service, name):
    """The handler of a method; "echo" exists in every service."""
    entry = METHODS.get((service, name))
    if entry:
        return entry[0]
    if name == "echo":
        return echo
    return None


def echo(_state, args):
    return args


class Session:
    """What the server remembers of one session id."""

    def __init__(self, number, device_type):
        self.number = number
        self.device_type = device_type
        self.checks = 0
        self.profile = new_profile(number)
        self.tips = copy.deepcopy(DEFAULT_TIPS)


class ServerState:
    def __init__(self):
        self.sessions = {}
        self._numbers = itertools.count(1)

    def new_session(self, device_type):
        sid = secrets.token_hex(16)
        self.sessions[sid] = Session(next(self._numbers), device_type)
        return sid

    def session(self, args):
        """The session named by the call's "sid"; a fault when unknown."""
        sid = args.get("sid") if isinstance(args, dict) else None
        if not isinstance(sid, str) or sid not in self.sessions:
            raise Fault("client", "unknown session")
        return self.sessions[sid]

    def reset(self):
        self.sessions.clear()


def description(service, slug, base_url):
    """The JSON-WSP service description; "url" is the endpoint of its calls."""
    methods = {}
    for (owner, name), (_, params) in sorted(METHODS.items()):
        if owner == service:
            methods[name] = {
                "doc_lines": [],
                "params": {p: {"def_order": i + 1, "doc_lines": [], "type": kind, "optional": False}
                           for i, (p, kind) in enumerate(params)},
                "ret_info": {"doc_lines": [], "type": "object"},
            }
    methods["echo"] = {"doc_lines": ["Answers with its arguments."], "params": {},
                       "ret_info": {"doc_lines": [], "type": "object"}}
    return {
        "type": "jsonwsp/description",
        "version": "1.0",
        "servicename": service,
        "url": base_url + endpoint_path(slug),
        "types": {},
        "methods": methods,
    }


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


@method("Auth", "createSession", (("deviceType", "string"), ("deviceInfo", "object")))
def create_session(state, args):
    if not isinstance(args, dict) or not isinstance(args.get("deviceType"), str):
        raise Fault("client", "deviceType missing")
    return state.new_session(args["deviceType"])


@method("Auth", "checkSession", (("sid", "string"), ("deviceInfo", "object"),
                                        ("activityDuration", ["string"]), ("activityTimestamp", ["string"])))
def check_session(state, args):
    try:
        session = state.session(args)
    except Fault:
        return {"code": 2}
    session.checks += 1
    return {"code": 1}


@method("Auth", "getMyProfile", (("sid", "string"),))
def get_my_profile(state, args):
    return state.session(args).profile


@method("Tips", "getTips", (("sid", "string"),))
def get_tips(state, args):
    return state.session(args).tips


@method("Tips", "dismissTip", (("sid", "string"), ("id", "string")))
def dismiss_tip(state, args):
    session = state.session(args)
    tip_id = str(args.get("id"))
    session.tips = [tip for tip in session.tips if tip["id"] != tip_id]
    return {"code": 1}
