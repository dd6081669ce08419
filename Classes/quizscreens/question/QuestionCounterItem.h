#pragma once

#include "api/ImagesProtector.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>

namespace zv {

class FadableImage;

// The marker picture and its place inside the marker for a counter state:
// 1 not played yet, 2 answered right, 3 wrong, 4 the current question;
// any other number shows the not-played picture unshifted.
std::string getStateImageSpriteFrameName(int state);
engine::Vec2 getStateImagePosition(int state);

// One question's marker on the question counter, cross-fading between the
// pictures of its states. The current question's marker lies above its
// neighbours. Main thread only.
class QuestionCounterItem : public engine::Node {
public:
    static QuestionCounterItem* create();
    bool init() override;

    // At once: the state's picture, opaque, without a fade.
    void setState(int state);
    // Cross-fades to the state's picture.
    void showState(int state);
    int getState() const { return state; }
    FadableImage* getImage() const { return image; }

protected:
    QuestionCounterItem() = default;
    ~QuestionCounterItem() override = default;

private:
    FadableImage* image = nullptr;
    ImagesProtector protector;
    int32_t state = 1;
};

}  // namespace zv
