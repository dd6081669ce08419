/*
 * Builds the seven widgets of the soft login prompt, sized and placed as fractions of the visible
 * area, and later plays their entrance. Building registers each widget with its resting position
 * while the three choices are placed below the screen. The entrance then moves them up to the
 * positions kept in the members, so it needs a successful initWidgets first. hasWidgets guards
 * both prepareEntrance and the entrance itself.
 */
#include "accountscreens/QSLoginSoftScreenView.h"

#include "accountscreens/widgets/AccountWidgets.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "quizscreens/results/ResultFlipScore.h"
#include "ui/UIHelper.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/score/FlipScore.h"

#include "engine/actions/Ease.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/text/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

namespace {

// Used for scales: a height that is still zero gives 1, the natural size, instead of a division by
// zero.
float ratio(float a, float b) { return b > 0 ? a / b : 1.0f; }

// A move of the common duration, eased in at rate 2.5.
engine::FiniteTimeAction* rise(const engine::Vec2& to) {
    // The ease wraps the move, so the duration stays slideTime and only the pace changes: slow at
    // first, fastest on arrival.
    return engine::Ease::create(engine::Easing::In, engine::MoveTo::create(Config::getInstance()->slideTime, to),
                                2.5f);
}

// The text is set while the label is still transparent from buildWidgets, so the words appear only
// through the fade.
void fadeInWith(engine::Label* label, const std::string& text) {
    label->setString(text);
    label->runAction(engine::FadeIn::create(Config::getInstance()->slideTime));
}

}  // namespace

std::string QSLoginSoftScreenView::getId() const { return "QSLoginSoftScreen"; }

void QSLoginSoftScreenView::forgetWidgets() {
    totalScore = nullptr;
    totalLabel = nullptr;
    saveLabel = nullptr;
    progressLabel = nullptr;
    facebookButton = nullptr;
    emailButton = nullptr;
    playAgainItem = nullptr;
    playAgainMenu = nullptr;
}

void QSLoginSoftScreenView::initWidgets() {
    // Pointers from an earlier build are dropped first, and again after a failure, so the getters
    // return either a full set or null.
    forgetWidgets();
    if (!buildWidgets()) {
        ZV_LOG("--- QSLoginSoftScreenView::initWidgets: widgets could not be built");
        forgetWidgets();
    }
}

bool QSLoginSoftScreenView::buildWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const UIHelper* metrics = UIHelper::getInstance();
    // A scale that is not positive is replaced by 1, here and for S below, so a missing metric
    // cannot shrink a widget to nothing.
    const float B = metrics->scaleX > 0 ? metrics->scaleX : 1.0f;
    const float T = metrics->labelScale;
    const Config* config = Config::getInstance();
    const float S = config->backgroundScale.x > 0 ? config->backgroundScale.x : 1.0f;
    const ConfigFonts& fonts = config->fonts;

    FlipScore* score = ResultFlipScore::create(4);
    engine::Label* caption = AccountWidgets::makeLabel(fonts.panelFont, "Total Points");
    // A single space stands in until the entrance sets the words; its height is what both message
    // lines take their scale from.
    engine::Label* save = AccountWidgets::makeLabel(fonts.largeTextFont, " ");
    engine::Label* progress = AccountWidgets::makeLabel(fonts.largeTextFont, " ");
    CommonButtonWithLogo* facebook =
        CommonButtonWithLogo::create(0.9f * W, "Sign up with Facebook", B, 1.3f * T, "fb-logo.png");
    CommonButtonWithLogo* email = CommonButtonWithLogo::create(0.9f * W, "Sign up with email", B, 1.3f * T, "empty.png");
    engine::MenuItemLabel* item = nullptr;
    engine::Menu* menu = AccountWidgets::makeLinkMenu("Not right now, play again", 0.5f * T, &item);
    // Checked before a member is assigned or a node registered, so a failed create leaves the
    // widget list as it was.
    if (!score || !caption || !save || !progress || !facebook || !email || !menu) return false;

    // 1, 2: the total, blank until the morph or the flow fills it.
    score->setScale(1.7f * S);
    score->setValue("");
    const float counterHeight = score->getContentSize().height;
    // Content sizes do not include the node's own scale, so it is multiplied in here. With S = 1
    // and a counter 100 high, scaledHeight is 170.
    const float scaledWidth = score->getContentSize().width * score->getScale();
    const float scaledHeight = counterHeight * score->getScale();
    totalScorePosition = engine::Vec2(0.5f * W, 0.66f * H);

    // 3: its caption above it.
    caption->setScale(ratio(0.28f * scaledHeight, caption->getContentSize().height));
    totalLabelPosition = engine::Vec2(0.5f * W - 0.02f * scaledWidth, 0.66f * H + 0.7f * scaledHeight);

    // 4, 5: the two message lines around yM, transparent.
    const float yM = ((0.66f * H - 0.5f * counterHeight + 0.1f * H) + 1.5f * 0.11f * H) / 2;
    const float labelScale = ratio(0.06f * H, save->getContentSize().height);
    engine::Vec2 labelPositions[2];
    engine::Label* lines[2] = {save, progress};
    for (int i = 0; i < 2; ++i) {
        lines[i]->setScale(labelScale);
        lines[i]->setOpacity(0);
        const float height = lines[i]->getContentSize().height * labelScale;
        labelPositions[i] = engine::Vec2(0.5f * W, yM + (i == 0 ? height : 0.1f * height));
    }

    // 6-8: the three choices wait below the screen.
    for (engine::Node* node : {static_cast<engine::Node*>(facebook), static_cast<engine::Node*>(email),
                               static_cast<engine::Node*>(menu)})
        node->setCascadeOpacityEnabled(true);
    // The cascade switched on above carries this to the button's children. The e-mail button and
    // the menu keep their opacity and are hidden by position alone.
    facebook->setOpacity(0);
    facebookShownPosition = engine::Vec2(0.5f * W, 0.32f * H);
    // The hidden y is the negated height, so a button 80 high waits at -80 and starts its rise
    // from there.
    facebookHiddenPosition = engine::Vec2(0.5f * W, -facebook->getContentSize().height);
    emailShownPosition = engine::Vec2(0.5f * W, 0.22f * H);
    emailHiddenPosition = engine::Vec2(0.5f * W, -email->getContentSize().height);
    menuShownPosition = engine::Vec2(0.5f * W, 0.11f * H);
    // The menu waits at the e-mail button's hidden spot, so its start depends on that button's
    // height and must be set after it.
    menuHiddenPosition = emailHiddenPosition;

    totalScore = score;
    totalLabel = caption;
    saveLabel = save;
    progressLabel = progress;
    facebookButton = facebook;
    emailButton = email;
    playAgainItem = item;
    playAgainMenu = menu;

    // 9: the list, in the order the screen states address it.
    ScreenViewTool& widgets = getScreenWidgets();
    // Each row holds the resting position to register and the position to start from; they differ
    // only for the three choices.
    const struct {
        engine::Node* node;
        engine::Vec2 position;
        engine::Vec2 placedAt;
    } placed[] = {
        {score, totalScorePosition, totalScorePosition},
        {caption, totalLabelPosition, totalLabelPosition},
        {save, labelPositions[0], labelPositions[0]},
        {progress, labelPositions[1], labelPositions[1]},
        {facebook, facebookShownPosition, facebookHiddenPosition},
        {email, emailShownPosition, emailHiddenPosition},
        {menu, menuShownPosition, menuHiddenPosition},
    };
    // The loop order becomes the index by which the widgets are addressed, and hasWidgets expects
    // the menu at index 6. Scales are read here, after they have been set above.
    for (const auto& widget : placed) {
        widget.node->setPosition(widget.placedAt);
        widgets.addNode(widget.node);
        widgets.addPosition(widget.position);
        widgets.addScale(widget.node->getScale());
    }
    return true;
}

bool QSLoginSoftScreenView::hasWidgets() const {
    const std::vector<engine::Node*>& nodes = getScreenWidgets().getNodes();
    // The stored pointer is only compared, never followed, so the test also works when the menu it
    // pointed to is gone. A new widget in the list needs the 7 and the 6 changed too.
    return playAgainMenu && nodes.size() == 7 && nodes[6] == playAgainMenu;
}

void QSLoginSoftScreenView::prepareEntrance(const FlipScore* total) {
    if (!hasWidgets()) return;
    for (engine::Node* node : {static_cast<engine::Node*>(saveLabel), static_cast<engine::Node*>(progressLabel),
                               static_cast<engine::Node*>(facebookButton), static_cast<engine::Node*>(emailButton),
                               static_cast<engine::Node*>(playAgainMenu)})
        node->setVisible(true);
    // The value is copied as text, so the total on this screen does not depend on the other
    // counter afterwards.
    if (total) totalScore->setValue(total->getValueStr());
}

void QSLoginSoftScreenView::transformFromResultScreenToNextActionScreenLoginSoft(const Callback& done) {
    if (!hasWidgets()) {
        ZV_LOG("--- QSLoginSoftScreenView: entrance without its widgets");
        // The caller waits for done to go on, so it is called even when there is nothing to
        // animate.
        if (done) done(nullptr);
        return;
    }
    // The targets are copied into the steps, so a later change of the members does not redirect an
    // entrance that is under way.
    const engine::Vec2 facebookTo = facebookShownPosition;
    const engine::Vec2 emailTo = emailShownPosition;
    const engine::Vec2 menuTo = menuShownPosition;
    std::vector<std::function<void()>> steps = {
        [this] { fadeInWith(saveLabel, "Save your"); },
        [this] { fadeInWith(progressLabel, "progress:"); },
        [this, facebookTo] {
            // Undoes the transparency set in buildWidgets; without it the button would rise
            // unseen.
            facebookButton->setOpacity(255);
            facebookButton->runAction(rise(facebookTo));
        },
        [this, emailTo] {
            emailButton->setOpacity(255);
            emailButton->runAction(rise(emailTo));
        },
        [this, menuTo, done] {
            playAgainMenu->setOpacity(255);
            // done is chained behind the last move, since the menu is the last to start and all
            // three moves take the same time.
            playAgainMenu->runAction(engine::Sequence::create(rise(menuTo), engine::Call::create([done] {
                if (done) done(nullptr);
            })));
        },
    };
    // The counter is shared because the tick's captures are read-only and the callable may be
    // copied; each copy then advances the same number.
    auto next = std::make_shared<size_t>(0);
    playAgainMenu->schedule(
        [steps, next](float) {
            // The index moves on before the step runs, and a tick past the last step does nothing.
            const size_t i = (*next)++;
            if (i < steps.size()) steps[i]();
        },
        0.1f, static_cast<unsigned>(steps.size() - 1), 0.0f, kEntranceKey);
}

}  // namespace zv
