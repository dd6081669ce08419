#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenView.h"

#include "engine/base/Vec2.h"

#include <string>
#include <vector>

namespace engine {
class Label;
}  // namespace engine

namespace zv {

class ScrollView;

// The FAQ: thirteen questions and answers on a vertically scrolling page.
// A tap on a feedback link calls the feedback listener; a tap on an address
// copies it to the clipboard and, when that worked, calls the copy
// listener. Addressed as "FAQScreenState". Its only widget is the page.
class FAQScreenView : public ScreenView {
public:
    static constexpr const char* kPrivacyAddress = "https://www.zevolant.example/privacy";
    static constexpr const char* kQuestionsAddress = "questions@zevolant.example";
    static constexpr const char* kScoringAnswer =
        "Each question has a maximum of 90 points, with a portion awarded for the right answer and a portion for "
        "answer speed. Look at the hourglass at the bottom to see how much time you have left for a question.";
    static constexpr const char* kDoublingSentence = " Also you can double points with doubling Power-Up.";

    std::string getId() const override;
    void initWidgets() override;

    void placeParagraph(const std::string& question, const std::string& answer);
    // Colours letters first to end - 1 and records the centres of the first
    // and the last in content coordinates; nothing when end is -1.
    void makeTextInteractive(engine::Label* label, int first, int end, std::vector<engine::Vec2>& rects);
    // 0 when copied (the copy listener is called), else the clipboard's code.
    int copyTextToClipboard(const std::string& text);
    void setFeedbackListener(const Callback& listener) { feedbackListener = listener; }
    void setCopyToClipboardListener(const Callback& listener) { copyToClipboardListener = listener; }

    // The page's rows in order, for a player with or without power-ups.
    static std::vector<std::pair<std::string, std::string>> paragraphs(bool withoutPowerups);

    ScrollView* getScrollView() const { return scrollView; }
    const std::vector<engine::Vec2>& getFeedbackLinkRects() const { return feedbackLinkRects; }
    const std::vector<engine::Vec2>& getAddressRects() const { return addressRects; }
    const std::vector<std::string>& getAddresses() const { return addresses; }
    // The answers' labels, in page order.
    const std::vector<engine::Label*>& getAnswerLabels() const { return answerLabels; }
    float getUnit() const { return unit; }

private:
    void onTap(const engine::Vec2& start, const engine::Vec2& end);
    bool hits(const std::vector<engine::Vec2>& rects, size_t index, const engine::Vec2& point) const;

    ScrollView* scrollView = nullptr;
    Callback feedbackListener;
    Callback copyToClipboardListener;
    float headlineScale = 1;
    float questionScale = 1;
    float answerScale = 1;
    float unit = 1;
    float cursor = 0;
    std::vector<engine::Vec2> feedbackLinkRects;
    std::vector<engine::Vec2> addressRects;
    std::vector<std::string> addresses;
    std::vector<engine::Label*> labels;
    std::vector<engine::Label*> answerLabels;
};

}  // namespace zv
