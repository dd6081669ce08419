#pragma once

#include "account/profile/Profile.h"

namespace zv {

// The player's profile in the models the game runs with (the installed ones,
// else those made on first use, whoever asks first). Defined with the models
// owner, which the account folders do not include.
Profile& playerProfile();

}  // namespace zv
