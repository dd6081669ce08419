#pragma once

#include "engine/actions/interval/FadeTo.h"

namespace engine {

// Fades the node out to full transparency.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace engine
