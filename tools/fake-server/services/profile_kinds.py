"""Profile kinds: what a new session's profile looks like, so that a launch
of the game meets the first screen of that kind of player. The control
route "/control/profile-kind" and the server's "--profile-kind" choose the
kind of every session created after it."""

import copy

DEFAULT = "new-guest"

# Kind -> members set on the new profile ("limitsInfo" members are merged).
KINDS = {
    # A first run's guest: the easy-start screen.
    "new-guest": {},
    # A guest whose first run starts with a game.
    "first-game": {"zvModifiers": ["firstStartWithGame"]},
    # A registered player who has not chosen a user name: sign-up step 2.
    "user-name": {"authLevel": 2, "email": "player@example.org", "userNameRequired": 1},
    # A guest out of anonymous quizzes who must register: the hard prompt.
    "hard-prompt": {"registrationRequired": 1, "limitsInfo": {"quizzesLeft": 0}},
    # A registered player with a user name: home.
    "authorised": {"authLevel": 2, "email": "player@example.org", "nickname": "Player"},
    # A player in a level-up period.
    "level-up": {"authLevel": 2, "email": "player@example.org", "nickname": "Climber", "level": 3,
                 "totalPoints": 10000, "isLevelUpActive": True},
}


def apply(kind, profile):
    """Changes `profile` in place to the kind (unknown kinds change nothing)."""
    for key, value in copy.deepcopy(KINDS.get(kind, {})).items():
        if key == "limitsInfo" and isinstance(profile.get(key), dict):
            profile[key].update(value)
        else:
            profile[key] = value
