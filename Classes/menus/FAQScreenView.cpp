/*
 * Builds a scrolling page of questions and answers and turns taps on marked words into actions.
 * initWidgets lays the paragraphs downwards from y 0 with a running cursor, then lifts labels and
 * link points together once the full height is known. A link is kept as two points, its first and
 * last letter, in page coordinates. onTap converts a tap to the same coordinates and either calls
 * the feedback listener or copies an address. Addresses and their point pairs match by index, so
 * both lists must grow in step.
 */
#include "menus/FAQScreenView.h"

#include "game/models/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/native/NativeClipboard.h"
#include "menus/faq/FAQMarkup.h"
#include "ui/UIHelper.h"
#include "ui/scroll/ScrollView.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <cmath>
#include <utility>

namespace zv {

namespace {

const engine::Color3B kLinkColor(253, 223, 151);

// All text on the page shares the answer font and differs in size only by node scale. A height
// read off a label is therefore unscaled and has to be multiplied by that scale.
engine::Label* makeLabel(const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.answerFont.configureLabel(label);
    label->setString(text);
    return label;
}

}  // namespace

std::string FAQScreenView::getId() const { return "FAQScreen"; }

// In an answer, square brackets mark the feedback link and angle brackets an address. The parsed
// markup has room for one of each, as in the answer on submitting questions. An entry with an
// empty question still gets a question label, just without text.
std::vector<std::pair<std::string, std::string>> FAQScreenView::paragraphs(bool withoutPowerups) {
    return {
        {"What is Zevolant?",
         "Zevolant is a new mobile-only trivia game. Tens of thousands of interesting original questions in numerous "
         "categories have been created and filtered for your pleasure."},
        {"Why can\u2019t I choose my own categories or question topics?",
         "The longer you play, the more the game will learn about you to serve you only questions that you will like "
         "and find interesting. We have questions in dozens of categories available and we thought giving you the "
         "choice might prove exhausting so we decided to build a customization engine that will do it for you."},
        {"Is the game completely free?", "Zevolant is completely free to play. Yes. Completely."},
        {"Do I have to log in to play?",
         "You can try playing the game for several quizzes but then we would like you to log in via Facebook or by "
         "creating a new account with your email. This way, your progress gets saved in our system and the game "
         "engine can customize your question selection and difficulty level."},
        {"I have privacy concerns. What will you do with my information?",
         std::string("Your information is safe with us. We use it only to improve your game experience. We will never "
                     "sell, spam, or otherwise misuse your information. We will also never post on your Facebook "
                     "wall, should you use that method of login. Please see our full privacy policy here: <") +
             kPrivacyAddress + ">."},
        {"How many question are available for play?",
         "We have tens of thousands new and interesting questions available for play and more are being added every "
         "day."},
        {"Can I submit new questions for the game?",
         std::string("Yes! We\u2019d love to hear from you. Please send them to us through [feedback] or an email to <") +
             kQuestionsAddress + ">."},
        {"Is Zevolant family friendly?", "Yes, Zevolant is family friendly with no offending words or images."},
        {"Can I pause in the middle of a quiz?",
         "Unfortunately not. Being able to pause in the middle of the game might give an unfair advantage to certain "
         "players. It\u2019s also unfair to those you are playing with. You may quit the game in the middle of a quiz, "
         "however, and get the points that you have earned up to that point. You will have to start a new quiz when "
         "you return to the game. Each quiz is 10 questions long."},
        {"Do I need an Internet connection to play Zevolant?",
         "Yes, at this point you do need to be connected to a wifi or cellular network to play Zevolant. If you are "
         "having problems with the game, please check your network strength. We are working on releasing an offline "
         "version of the game in later versions. Thank you for your patience."},
        {"The points are so confusing. How are the questions scored?",
         std::string(kScoringAnswer) + (withoutPowerups ? "" : kDoublingSentence)},
        {"", "If you have any comments or additional questions, please [let us know]."},
        {"How are Zevolant players tracked?",
         "We use Google Analytics to track the source that our users used before arriving at the app-install page; for "
         "example if they installed the app from a particular paid marketing campaign. We then track those different "
         "groups of players by how deeply they engage with the game."},
    };
}

void FAQScreenView::initWidgets() {
    // Points and addresses left from an earlier build would shift the indexes that onTap relies
    // on, so everything is emptied before the page is laid out.
    addresses.clear();
    feedbackLinkRects.clear();
    addressRects.clear();
    labels.clear();
    answerLabels.clear();
    scrollView = nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const UIHelper* metrics = UIHelper::getInstance();
    const float labelScale = metrics->labelScale;
    // For a labelScale of 1 these come to 1.69 for the headline, 1.3 for questions and 0.91 for
    // answers.
    headlineScale = labelScale * 1.3f * 1.3f;
    questionScale = labelScale * 1.3f;
    answerScale = labelScale * 1.3f * 0.7f;
    // The sample is only measured, never added to the page. Its line height times the background
    // scale gives `unit`, the measure for margins, gaps and tap tolerance. A background scale of
    // zero or less is read as 1, which keeps the unit from vanishing.
    engine::Label* sample = makeLabel("W");
    const float backgroundScale = Config::getInstance()->backgroundScale.x > 0 ? Config::getInstance()->backgroundScale.x : 1;
    unit = backgroundScale * (sample ? sample->getContentSize().height : 1);

    // The height comes down to headerBottomY, so the view reaches from the screen's bottom to the
    // header's lower edge and runs on behind the bottom menu.
    scrollView = ScrollView::create(engine::Size(W, H - (H - metrics->headerBottomY)));
    engine::Label* title = makeLabel("FAQ");
    if (!scrollView || !title) {
        scrollView = nullptr;
        return;
    }
    scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView->setAnchorPoint(engine::Vec2(0, 1));
    scrollView->setSwallowTouches(false);
    title->setScale(headlineScale);
    title->setAnchorPoint(engine::Vec2(0.5f, 1));
    title->setPosition(engine::Vec2(W / 2, 0));
    scrollView->addChild(title);
    labels.push_back(title);
    // The cursor is the y of the next label's top and falls as the page fills. With a unit of 40
    // and a title 50 high at scale 1.69, it becomes -92.5.
    cursor = 0 - (0.2f * unit + title->getContentSize().height * headlineScale);

    // Without a models controller this stays false, and the scoring answer keeps its doubling
    // sentence.
    bool withoutPowerups = false;
    if (ModelsCtrl* models = ModelsCtrl::getInstance()) withoutPowerups = models->playerProfile.isWithoutPowerups();
    for (const auto& row : paragraphs(withoutPowerups)) placeParagraph(row.first, row.second);

    // The extra space lets the last answer be scrolled clear of the bottom menu.
    cursor -= 1.3f * unit + metrics->bottomMenuHeight;
    // A cursor that ends at -3000 gives a height of 3000, and a label at -92.5 moves to 2907.5.
    // The link points have to rise by the same amount, or taps would miss the words they belong
    // to.
    const float height = -cursor;
    scrollView->setContentSize(engine::Size(W, height));
    for (engine::Label* label : labels) label->setPositionY(label->getPositionY() + height);
    for (std::vector<engine::Vec2>* rects : {&feedbackLinkRects, &addressRects})
        for (engine::Vec2& point : *rects) point.y += height;
    // The top of the page first.
    scrollView->setContentOffset(engine::Vec2(0, scrollView->getViewSize().height - height));

    scrollView->setPosition(engine::Vec2(0, 0));
    ScreenViewTool& widgets = getScreenWidgets();
    widgets.addNode(scrollView);
    widgets.addPosition(scrollView->getPosition());
    widgets.addScale(scrollView->getScale());

    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    // Neither the scroll view nor this listener swallows touches, so one touch serves both: a drag
    // scrolls the page while a tap reaches onTap.
    listener->setSwallowTouches(false);
    ScrollView* page = scrollView;
    listener->onTouchBegan = [page](engine::Touch* touch, engine::Event*) {
        // The bounding box is in the parent's coordinates, so the touch is converted to those
        // before the two are compared. Returning false drops the touch, and onTap then never hears
        // of it.
        const engine::Rect box = page->getBoundingBox();
        const engine::Vec2 p = page->getParent() ? page->getParent()->convertToNodeSpace(touch->getLocation())
                                                 : touch->getLocation();
        // Edges included.
        return p.x >= box.origin.x && p.x <= box.origin.x + box.size.width && p.y >= box.origin.y &&
               p.y <= box.origin.y + box.size.height;
    };
    // Both ends of the touch are passed on, because onTap needs the distance between them to tell
    // a tap from a drag.
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        onTap(touch->getStartLocation(), touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scrollView);
}

void FAQScreenView::placeParagraph(const std::string& question, const std::string& answer) {
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    engine::Label* questionLabel = makeLabel(question);
    const FAQMarkup markup = FAQMarkup::parse(answer);
    engine::Label* answerLabel = makeLabel(markup.text);
    // If a label is missing, the paragraph is skipped before the cursor moves, so no gap is left
    // on the page.
    if (!questionLabel || !answerLabel || !scrollView) return;
    // The wrap width is in unscaled units. For W 640, unit 40 and scale 1.3 it is 580 / 1.3, about
    // 446, leaving a margin of 40 on the left and 20 on the right. It is set before the height is
    // read below, since wrapping decides how many lines there are.
    questionLabel->setMaxLineWidth((W - 1.5f * unit) / questionScale);
    questionLabel->setScale(questionScale);
    questionLabel->setAnchorPoint(engine::Vec2(0, 1));
    questionLabel->setPosition(engine::Vec2(unit, cursor));
    cursor -= 0.2f * unit + questionLabel->getContentSize().height * questionScale;

    // Added only for an answer that has an address, to stay in step with the pair of points that
    // makeTextInteractive adds to addressRects for the same answer.
    if (!markup.address.empty()) addresses.push_back(markup.address);
    answerLabel->setMaxLineWidth((W - 1.5f * unit) / answerScale);
    answerLabel->setScale(answerScale);
    answerLabel->setAnchorPoint(engine::Vec2(0, 1));
    answerLabel->setPosition(engine::Vec2(unit, cursor));
    cursor -= 0.5f * unit + answerLabel->getContentSize().height * answerScale;

    scrollView->addChild(questionLabel);
    scrollView->addChild(answerLabel);
    labels.push_back(questionLabel);
    labels.push_back(answerLabel);
    answerLabels.push_back(answerLabel);
    // Called once the label has its final text, width and position, because the points are worked
    // out from all three.
    makeTextInteractive(answerLabel, markup.linkFirst, markup.linkEnd, feedbackLinkRects);
    makeTextInteractive(answerLabel, markup.addressFirst, markup.addressEnd, addressRects);
}

void FAQScreenView::makeTextInteractive(engine::Label* label, int first, int end, std::vector<engine::Vec2>& rects) {
    // The range runs from `first` up to but not including `end`; an `end` of -1 means the answer
    // has no such link.
    if (!label || end == -1 || first < 0 || end <= first) return;
    for (int i = first; i < end; ++i)
        if (engine::Sprite* letter = label->getLetter(i)) letter->setColor(kLinkColor);
    // Letters are measured from the label's lower left corner, but the label hangs from its upper
    // left, hence the height taken off. At scale 0.91, a label at (40, -200) and 100 high with a
    // letter at (50, 80) gives (85.5, -218.2).
    const float scaledHeight = label->getContentSize().height * answerScale;
    for (int i : {first, end - 1}) {
        engine::Sprite* letter = label->getLetter(i);
        // A missing letter still adds a point, the label's lower left corner, so that the pairs
        // stay complete and later indexes hold.
        const engine::Vec2 at = letter ? letter->getPosition() : engine::Vec2();
        rects.push_back(label->getPosition() + at * answerScale - engine::Vec2(0, scaledHeight));
    }
}

int FAQScreenView::copyTextToClipboard(const std::string& text) {
    const int code = NativeClipboard::copyToClipboard(text);
    // The listener hears only of a successful copy; any other code just goes back to the caller.
    if (code != NativeClipboard::Copied) return code;
    if (copyToClipboardListener) copyToClipboardListener(nullptr);
    return code;
}

bool FAQScreenView::hits(const std::vector<engine::Vec2>& rects, size_t index, const engine::Vec2& point) const {
    // Pair 1 is made of points 2 and 3. The caller must make sure that both exist, as there is no
    // range check here.
    const engine::Vec2& first = rects[2 * index];
    const engine::Vec2& last = rects[2 * index + 1];
    // Half a line of answer text below the centre of the last letter.
    const float reach = 0.5f * unit * answerScale;
    return point.x >= first.x - 10 && point.x <= last.x + 10 && point.y >= last.y - reach &&
           point.y <= first.y + 5;
}

void FAQScreenView::onTap(const engine::Vec2& start, const engine::Vec2& end) {
    if (!scrollView) return;
    // A finger that moved a whole unit or more along either axis was scrolling, so its release
    // must not open a link.
    if (std::fabs(end.x - start.x) >= unit || std::fabs(end.y - start.y) >= unit) return;
    // Taking off the view's position and scroll offset turns a screen point into a page point: at
    // an offset of -2120, a tap at y 300 lands on page y 2420.
    const engine::Vec2 inPage = end - scrollView->getPosition() - scrollView->getContentOffset();
    // The loop stops at the last complete pair. The first hit ends the search, and feedback links
    // come before addresses, so a tap within reach of both sets off one action only.
    for (size_t i = 0; 2 * i + 1 < feedbackLinkRects.size(); ++i)
        if (hits(feedbackLinkRects, i, inPage)) {
            if (feedbackListener) feedbackListener(nullptr);
            return;
        }
    // The second bound keeps j inside the address list even if there are more pairs than
    // addresses.
    for (size_t j = 0; 2 * j + 1 < addressRects.size() && j < addresses.size(); ++j)
        if (hits(addressRects, j, inPage)) {
            copyTextToClipboard(addresses[j]);
            return;
        }
}

}  // namespace zv
