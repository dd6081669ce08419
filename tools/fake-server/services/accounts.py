"""Auth: e-mail accounts and the sign-up steps.

An account lives in the run's world under its e-mail address. Registering
turns the session's guest profile into the account's ("authLevel" 1, not
verified, the progress kept), and the session and the account then share
that profile, so every later change reaches both. Passwords are kept as
salted hashes, never as sent.
"""

import hashlib
import hmac
import secrets

from .registry import method
from .reporting import reports, without_sid
from .state import new_profile

# Picture file names a player may take besides their own uploads.
DEFAULT_AVATARS = 6

# "checkUserNameNotTaken" and "updateUsername" codes.
NAME_FREE = 1
NAME_EMPTY = 21
NAME_LENGTH = 22
NAME_BLANKS = 23
NAME_FIRST_NOT_LETTER = 24
NAME_TAKEN = 25
NAME_OTHER_CHARACTERS = 26


def password_hash(password, salt):
    # Small scrypt costs: the tests make many accounts.
    return hashlib.scrypt(password.encode("utf-8"), salt=salt, n=1024, r=8, p=1, dklen=32)


def new_account(email, password, profile):
    salt = secrets.token_bytes(16)
    return {"email": email, "salt": salt, "hash": password_hash(password, salt), "profile": profile}


def password_matches(account, password):
    return hmac.compare_digest(account["hash"], password_hash(password, account["salt"]))


def address_accepted(email):
    """The server's test of an address: an "@", a "." after it, no blanks."""
    at = email.find("@")
    return at >= 0 and "." in email[at + 1:] and not any(c.isspace() for c in email)


def text_arg(args, name):
    """The call's string argument `name`; None when absent or not text."""
    value = args.get(name) if isinstance(args, dict) else None
    return value if isinstance(value, str) else None


def email_taken(state, email):
    key = email.lower()
    return key in state.world.accounts or any(p.get("email", "").lower() == key for p in state.world.roster)


def name_taken(state, session, name):
    key = name.lower()
    if any(p["userName"].lower() == key for p in state.world.roster):
        return True
    return any(a["profile"].get("nickname", "").lower() == key and a["profile"] is not session.profile
               for a in state.world.accounts.values())


def user_name_code(state, session, name):
    """The server's rules for a user name, in the order they are checked."""
    if not name:
        return NAME_EMPTY
    if not 3 <= len(name) <= 12:
        return NAME_LENGTH
    if any(c.isspace() for c in name):
        return NAME_BLANKS
    if not ("a" <= name[0].lower() <= "z"):
        return NAME_FIRST_NOT_LETTER
    if name_taken(state, session, name):
        return NAME_TAKEN
    if not all(c.isascii() and (c.isalnum() or c == "_") for c in name):
        return NAME_OTHER_CHARACTERS
    return NAME_FREE


def session_account(state, session):
    """The account whose profile the session holds, or None for a guest."""
    return next((a for a in state.world.accounts.values() if a["profile"] is session.profile), None)


def account_records(session):
    """The session's record of sign-up calls ("seals", "feedback",
    "verificationEmails"), kept with its other reports."""
    record = reports(session)
    for key in ("seals", "feedback", "verificationEmails"):
        record.setdefault(key, [])
    return record


@method("Auth", "register", (("sid", "string"), ("email", "string"), ("password", "string"),
                              ("userName", "string")))
def register(state, args):
    """1: the guest becomes an unverified account; 3: not an address (no
    "@", no "." after it, or blanks); 0: the address is taken or the call
    is malformed."""
    session = state.session(args)
    email, password = text_arg(args, "email"), text_arg(args, "password")
    if email is None or password is None or text_arg(args, "userName") is None:
        return {"code": 0, "description": "email, password and userName are required"}
    if not address_accepted(email):
        return {"code": 3, "description": "not an e-mail address"}
    if email_taken(state, email):
        return {"code": 0, "description": "this e-mail address already has an account"}
    session.profile.update({"email": email, "authLevel": 1, "registrationRequired": 0, "userNameRequired": 1})
    state.world.accounts[email.lower()] = new_account(email, password, session.profile)
    return {"code": 1}


@method("Auth", "login", (("sid", "string"), ("email", "string"), ("password", "string")))
def login(state, args):
    """1: the session takes the account's profile; 5 unknown address, 4
    wrong password, 3 not verified yet, 2 a malformed request."""
    session = state.session(args)
    email, password = text_arg(args, "email"), text_arg(args, "password")
    if email is None or password is None:
        return {"code": 2, "description": "email and password are required"}
    account = state.world.accounts.get(email.lower()) if email is not None else None
    if account is None:
        return {"code": 5}
    if password is None or not password_matches(account, password):
        return {"code": 4}
    if account["profile"].get("authLevel") != 2:
        return {"code": 3}
    session.profile = account["profile"]
    session.fb_player = None
    return {"code": 1}


@method("Auth", "logout", (("sid", "string"),))
def logout(state, args):
    """1: the session goes on as a new guest."""
    session = state.session(args)
    # A new guest number, as a new session would get.
    session.profile = new_profile(next(state._numbers), state.base_url)
    session.fb_player = None
    return {"code": 1}


@method("Auth", "checkUserNameNotTaken", (("sid", "string"), ("userName", "string")))
def check_user_name_not_taken(state, args):
    session = state.session(args)
    name = text_arg(args, "userName")
    return {"code": user_name_code(state, session, name or "")}


@method("Auth", "updateUsername", (("sid", "string"), ("userName", "string")))
def update_username(state, args):
    session = state.session(args)
    name = text_arg(args, "userName") or ""
    code = user_name_code(state, session, name)
    if code == NAME_FREE:
        session.profile["nickname"] = name
        session.profile["userNameRequired"] = 0
    return {"code": code}


@method("Auth", "updateAvatar", (("sid", "string"), ("filename", "string")))
def update_avatar(state, args):
    """1 for the file name of a default avatar or of one of the player's
    own pictures: it becomes the profile's "image"."""
    session = state.session(args)
    name = text_arg(args, "filename")
    own = {url.rsplit("/", 1)[-1]: url for url in session.profile.get("customImages", []) if isinstance(url, str)}
    defaults = {"avatar-%d.png" % n for n in range(1, DEFAULT_AVATARS + 1)}
    if name in own:
        session.profile["image"] = own[name]
    elif name in defaults:
        session.profile["image"] = state.picture_url(name)
    else:
        return {"code": 0, "description": "no such picture"}
    return {"code": 1}


@method("Auth", "checkEmailNotTaken", (("sid", "string"), ("email", "string")))
def check_email_not_taken(state, args):
    state.session(args)
    email = text_arg(args, "email")
    if not email:
        return {"code": 0, "description": "no e-mail address"}
    if email_taken(state, email):
        return {"code": 0, "description": "this e-mail address already has an account"}
    return {"code": 1}


@method("Auth", "passwordRecover", (("sid", "string"), ("email", "string")))
def password_recover(state, args):
    state.session(args)
    email = text_arg(args, "email")
    if not email or email.lower() not in state.world.accounts:
        return {"code": 0, "description": "no account with this e-mail address"}
    return {"code": 1}


@method("Auth", "sendVerificationEmail", (("sid", "string"),))
def send_verification_email(state, args):
    """1, recorded; the control route /control/accounts/verify then plays
    the player following the link."""
    session = state.session(args)
    account = session_account(state, session)
    account_records(session)["verificationEmails"].append(account["email"] if account else None)
    return {"code": 1}


@method("Auth", "saveSealShown", (("sid", "string"), ("timestamp", "string")))
def save_seal_shown(state, args):
    session = state.session(args)
    account_records(session)["seals"].append(without_sid(args))
    return {"code": 1}


@method("Auth", "sendFeedback", (("sid", "string"), ("text", "string")))
def send_feedback(state, args):
    session = state.session(args)
    account_records(session)["feedback"].append(without_sid(args))
    return {"code": 1}


def verify(state, email):
    """The account's address is verified: "authLevel" 2. False when no
    account has this address."""
    account = state.world.accounts.get(email.lower()) if isinstance(email, str) else None
    if account is None:
        return False
    account["profile"]["authLevel"] = 2
    return True
