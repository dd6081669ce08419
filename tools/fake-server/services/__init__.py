"""The seven services of the fake game server.

`registry` holds the method table and the descriptions, `state` what is kept
per session id and the world shared by every session of a run, one module per
service adds that service's methods, and `control_routes` is the tests' side.
Importing the package registers every method.
"""

from . import auth, friends, game, game_with_friend, logging, purchases, reporting, tips  # noqa: F401  (they register)
from . import accounts, profile_settings  # noqa: F401  (they register)
from . import win_lose_images  # noqa: F401  (registers)
from .registry import (SERVICES, SERVICE_NAMES, METHODS, Fault, description, description_path,  # noqa: F401
                       echo, endpoint_path, find, method, register)
from .state import DEFAULT_TIPS, ServerState, Session, World, new_profile  # noqa: F401
from . import category_preferences  # noqa: F401  (it registers)
from . import matching  # noqa: F401,E402  (registers after game and game_with_friend, replacing their matching methods)
from . import review_requests  # noqa: F401  (it registers)
from . import level_up  # noqa: F401  (it registers)
from . import gallery_avatars  # noqa: F401  (it registers; after auth, whose list it extends)
from . import roster  # noqa: F401,E402  (registers after friends, replacing addFriend and refreshFbFriends)
from . import friend_rounds  # noqa: F401,E402  (registers after game_with_friend, replacing its round methods)
from . import anonym_limits  # noqa: F401  (it registers)
