#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// One power-up use in a player's quiz log.
struct QuizLogPowerUp {
    std::string idQuestion;
    // "Remove2", "CopyCat" or "DoubleDown".
    std::string type;
    // Milliseconds since the epoch.
    uint64_t timestamp = 0;
    // The answers a remove-2 took away; empty for the other types.
    std::vector<std::string> affectedAsnwersIds;
};

}  // namespace zv
