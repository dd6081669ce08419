/*
 * Makes the box its own engine delegate at construction and relays each editing event to the
 * delegate in forwardTo, dropping the event when none is set.
 */
#include "ui/input/ZVEditBox.h"

#include "engine/base/Create.h"

#include <new>

namespace zv {

// The call must be qualified: this class's own setDelegate hides the engine's and would put the
// box into forwardTo, leaving the engine's delegate unset.
ZVEditBox::ZVEditBox() { EditBox::setDelegate(this); }

ZVEditBox* ZVEditBox::create() {
    auto* box = new (std::nothrow) ZVEditBox();
    // The null test comes first, so a failed allocation reaches finishCreate with false instead of
    // calling init on null.
    return engine::finishCreate(box, box && box->init());
}

ZVEditBox* ZVEditBox::create(const engine::Size& size, const std::string& backgroundImage,
                             engine::ui::TextureResType textureResType) {
    auto* box = new (std::nothrow) ZVEditBox();
    return engine::finishCreate(box,
                                box && box->initWithSizeAndBackgroundSprite(size, backgroundImage, textureResType));
}

void ZVEditBox::closeKeyboard() { EditBox::closeKeyboard(); }

void ZVEditBox::editBoxEditingDidBegin(engine::ui::EditBox* box) {
    if (forwardTo) forwardTo->editBoxEditingDidBegin(box);
}

void ZVEditBox::editBoxEditingDidEnd(engine::ui::EditBox* box) {
    if (forwardTo) forwardTo->editBoxEditingDidEnd(box);
}

void ZVEditBox::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    if (forwardTo) forwardTo->editBoxTextChanged(box, text);
}

void ZVEditBox::editBoxReturn(engine::ui::EditBox* box) {
    if (forwardTo) forwardTo->editBoxReturn(box);
}

}  // namespace zv
