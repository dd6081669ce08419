#pragma once

#include "engine/actions/interval/TintTo.h"

#include <cstdint>

namespace engine {

// Changes the node's colour by signed amounts per channel (clamped to 0..255).
class TintBy : public TintTo {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    int16_t delta_[3] = {0, 0, 0};
};

}  // namespace engine
