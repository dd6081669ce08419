#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class FadeIn;
class FadeOut;
}  // namespace engine

namespace zv {

class LabelRichTTF;

// The question's text on the question screen in balanced, centred lines
// around the panel's position, faded in when a question starts and out
// when it ends. The same two fade actions serve every question. Main
// thread only.
class QuestionPanel : public engine::Node {
public:
    static QuestionPanel* create();
    bool init() override;

    // The panel's and the text box's size.
    void setSize(const engine::Size& size);
    engine::Size getSize() const { return getContentSize(); }
    // The text's node scale.
    void setLettersScale(float scale);
    float getLettersScale() const;
    // The text's line height before scaling.
    float getLettersHeight() const;

    // From transparent, fades in with the text.
    void showQuestion(const std::string& text);
    // The text only; its opacity stays.
    void setQuestion(const std::string& text);
    const std::string& getQuestion() const;
    void hideQuestion();

    LabelRichTTF* getLabel() const { return label; }

protected:
    QuestionPanel() = default;
    ~QuestionPanel() override;

private:
    LabelRichTTF* label = nullptr;
    engine::FadeIn* fadeIn = nullptr;
    engine::FadeOut* fadeOut = nullptr;
};

}  // namespace zv
