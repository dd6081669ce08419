#pragma once

#include "core/json/ApiObject.h"
#include "screens/framework/ScreenView.h"

#include <string>

namespace engine {
class Label;
}  // namespace engine

namespace zv {

class LabelRichTTF;

// The player's statistics: a right-aligned column of row labels and a
// left-aligned column of values under "Your Statistics", shrunk to end
// above the bottom menu. Addressed as "StatScreenState". Widgets, in
// registration order: title, labels column, values column.
class StatScreenView : public ScreenView {
public:
    static constexpr const char* kPlaceholderValues =
        "0<br>0<br>0<br>0%<br>0.0%<br> <br>0<br>0.0<br> <br>0<br>0<br> <br>-<br>-<br> <br>0<br>0<br>0<br>0.0%<br>0.0%"
        "<br> <br>0<br>0";

    std::string getId() const override;
    void initWidgets() override;
    void setStats(const ApiObject& stats);

    // The two column texts for a player with or without the optional groups.
    static std::string labelsText(bool withoutPowerups, bool withoutLevelUp);
    static std::string valuesText(const ApiObject& stats, bool withoutPowerups, bool withoutLevelUp);

    engine::Label* getTitleLabel() const { return titleLabel; }
    LabelRichTTF* getLabelsColumn() const { return labelsColumn; }
    LabelRichTTF* getValuesColumn() const { return valuesColumn; }

private:
    engine::Label* titleLabel = nullptr;
    LabelRichTTF* labelsColumn = nullptr;
    LabelRichTTF* valuesColumn = nullptr;
};

}  // namespace zv
