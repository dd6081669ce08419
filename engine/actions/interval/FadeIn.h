#pragma once

#include "engine/actions/interval/FadeTo.h"

namespace engine {

// Fades the node in to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace engine
