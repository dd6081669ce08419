#pragma once

#include "engine/actions/interval/ScaleTo.h"

namespace engine {

// Multiplies the node's scale by a factor on each axis.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace engine
