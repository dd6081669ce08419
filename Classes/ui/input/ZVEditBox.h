#pragma once

#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"

#include <string>

namespace zv {

// The game's text field: the engine's edit box as its own delegate, so it
// always hears the editing events, handing each on to a second delegate a
// screen may set (began, text changed, did end, return; the end action is
// not handed on). The second delegate is not owned: its owner outlives the
// box or clears it. Nothing typed is logged here. Main thread only.
class ZVEditBox : public engine::ui::EditBox, public engine::ui::EditBoxDelegate {
public:
    static ZVEditBox* create();
    static ZVEditBox* create(const engine::Size& size, const std::string& backgroundImage,
                             engine::ui::TextureResType textureResType = engine::ui::TextureResType::LOCAL);

    // The second delegate; the engine box's own stays this box.
    void setDelegate(engine::ui::EditBoxDelegate* delegate) { forwardTo = delegate; }
    engine::ui::EditBoxDelegate* getDelegate() const { return forwardTo; }

    virtual void closeKeyboard();
    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override;

protected:
    ZVEditBox();

private:
    engine::ui::EditBoxDelegate* forwardTo = nullptr;
};

}  // namespace zv
