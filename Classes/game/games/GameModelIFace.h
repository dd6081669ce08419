#pragma once

namespace zv {

// The common base of the friend game and the single game, so that the
// models owner can hand out whichever game is being played.
class GameModelIFace {
public:
    virtual ~GameModelIFace() = default;
};

}  // namespace zv
