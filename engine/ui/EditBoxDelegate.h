#pragma once

#include <string>

namespace engine {
namespace ui {

class EditBox;

// How editing ended.
enum class EditBoxEndAction { UNKNOWN, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };

// Told of an edit box's editing, in this order: began, a text change after
// every change, and at the end: ended with its action, did end, return.
// Each does nothing by default.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEndWithAction(EditBox* box, EditBoxEndAction action) {
        (void)box;
        (void)action;
    }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* box) { (void)box; }
};

}  // namespace ui
}  // namespace engine
