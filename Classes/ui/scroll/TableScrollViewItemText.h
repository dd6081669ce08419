#pragma once

#include "ui/scroll/TableScrollViewEmptyItem.h"

#include <string>

namespace engine {
class Label;
}

namespace zv {

// A plain row with a line of text in the list font.
class TableScrollViewItemText : public TableScrollViewEmptyItem {
public:
    static TableScrollViewItemText* create();

    bool init() override;
    int getType() override { return kText; }
    void setText(const std::string& text);
    engine::Label* getLabel() const { return label; }

protected:
    TableScrollViewItemText() = default;

private:
    engine::Label* label = nullptr;
};

}  // namespace zv
