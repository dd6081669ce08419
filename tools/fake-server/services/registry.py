"""The method table of the seven services and their descriptions.

A method is a function taking the server state and the call's "args" object
and returning the call's "result" value; raising Fault answers with a
JSON-WSP fault instead. Each service's module adds its methods with the
`method` decorator (or `register`).
"""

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
