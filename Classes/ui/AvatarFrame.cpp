/*
 * Builds a player's picture, border, glow, level and nickname as child nodes placed by fractions
 * of the scaled border, and reports taps on the picture. init creates the children and ends by
 * loading a default picture; the other methods use those children unchecked, so they need an init
 * that succeeded. The set methods change picture or text at once and the show methods fade it in,
 * through shared helpers. The stored path and the shown flag decide whether a request loads
 * anything and whether opacity changes reach the picture.
 */
#include "ui/AvatarFrame.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "engine/base/Create.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <new>

namespace zv {
namespace {

constexpr const char* kGlow = "user-border-glow.png";
constexpr const char* kEmpty = "empty.png";
constexpr const char* kOwnCharacter = "zevolant-avatar.png";
constexpr float kBorderScale = 0.8f;
constexpr float kGlowFadeTime = 0.2f;

engine::Label* makeLabel(const FontConfigTTF& font, float height) {
    engine::Label* label = engine::Label::create();
    font.configureLabel(label);
    label->setString(" ");
    const float contentHeight = label->getContentSize().height;
    if (contentHeight > 0) label->setScale(height / contentHeight);
    return label;
}

void stopWhenRunning(engine::Node* node) {
    if (node && node->isRunning()) node->stopAllActions();
}

}  // namespace

AvatarFrame* AvatarFrame::create() { return create(kDefaultBorder); }

AvatarFrame* AvatarFrame::create(const std::string& borderFile) {
    auto* frame = new (std::nothrow) AvatarFrame();
    return engine::finishCreate(frame, frame && frame->init(borderFile));
}

bool AvatarFrame::init(const std::string& borderFile) {
    if (!engine::Node::init()) return false;
    border = engine::Sprite::create(borderFile);
    if (!border) return false;
    const engine::Size size = border->getContentSize();
    const float ws = kBorderScale * size.width;
    const float hs = kBorderScale * size.height;
    border->setScale(kBorderScale);
    // The offsets below are fractions of this scaled size, counted from the border's centre: a 200
    // by 200 border gives 160 by 160, which puts the glow at (3.2, 57.6).
    setContentSize(engine::Size(ws, hs));

    glow = engine::Sprite::create(kGlow);
    // An empty sprite stands in for a missing image here and for the picture below, so later
    // methods need no null check; a missing border fails init instead.
    if (!glow) glow = engine::Sprite::create();
    glow->setPosition(0.02f * ws, 0.36f * hs);
    glow->setOpacity(0);

    picture = engine::Sprite::create(kEmpty);
    if (!picture) picture = engine::Sprite::create();
    picture->setOpacity(0);
    picture->setPosition(0, 0.02f * hs);
    pictureShown = false;

    const ConfigFonts& fonts = Config::getInstance()->fonts;
    levelLabel = makeLabel(fonts.avatarFrameFont, 0.22f * hs);
    levelLabel->setPosition(-0.02f * ws, -0.33f * hs);
    nicknameLabel = makeLabel(fonts.panelFont, 0.2f * hs);
    nicknameLabel->setPosition(0, -0.62f * hs);

    addChild(picture);
    addChild(border);
    addChild(glow);
    addChild(levelLabel);
    addChild(nicknameLabel);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!enabled) return false;
        const engine::Vec2 p = picture->convertToNodeSpace(touch->getLocation());
        // The touch point is in the picture's unscaled space but the bounding box is scaled, so
        // the scale is divided out: a box 80 wide at scale 0.5 gives 160.
        const engine::Size box = picture->getBoundingBox().size;
        const float w = picture->getScaleX() != 0 ? box.width / picture->getScaleX() : 0;
        const float h = picture->getScaleY() != 0 ? box.height / picture->getScaleY() : 0;
        if (p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h && touchListener) touchListener(this);
        // The callback has already run on touch down; returning false leaves the touch unclaimed,
        // so other listeners can still take it.
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, border);

    setAvatar(kOwnCharacter);
    return true;
}

bool AvatarFrame::setAvatarImage(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const bool notify = files->isNotifyMissingFiles();
    // A path may exist only in the writable folder, so failed lookups are expected here; the
    // previous setting comes back before either return.
    files->setNotifyMissingFiles(false);
    engine::Texture2D* texture = cache->getTextureForKey(path);
    if (!texture && files->isFileExist(path)) texture = cache->addImage(path);
    if (!texture) {
        const std::string downloaded = files->getWritablePath() + path;
        if (files->isFileExist(downloaded)) texture = cache->addImage(downloaded);
    }
    files->setNotifyMissingFiles(notify);
    if (!texture) {
        ZV_LOG("PlayerPanel::setAvatar: cannot get texture: %s", path.c_str());
        return false;
    }
    picture->setTexture(texture);
    picture->setTextureRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
    // The picture's box is 0.8 of the shown border's height on both axes, the
    // place a square avatar takes; a wide or tall picture fits it whole.
    const engine::Size size = texture->getContentSize();
    const float box = border->getContentSize().height * kBorderScale * border->getScaleY();
    // The smaller ratio wins. A border 200 high at scale 0.8 gives a box of 128, so a 256 by 128
    // picture gets min(0.5, 1) and shows as 128 by 64.
    if (size.width > 0 && size.height > 0) picture->setScale(std::min(box / size.width, box / size.height));
    pictureShown = true;
    return true;
}

// The path is remembered only once its picture loaded, so that asking again
// after a late download shows it.
void AvatarFrame::setAvatar(const std::string& path) {
    if (path.empty() || path == avatar) return;
    if (!setAvatarImage(path)) return;
    avatar = path;
    picture->setOpacity(255);
}

void AvatarFrame::showAvatar(const std::string& path) {
    if (path.empty() || path == avatar) return;
    if (!setAvatarImage(path)) return;
    avatar = path;
    picture->setOpacity(0);
    picture->runAction(engine::FadeIn::create(Config::getInstance()->widgetFadeTime));
}

void AvatarFrame::setLabelText(engine::Label* label, const std::string& text, bool fade) {
    // Leaving before the opacity is touched lets a running fade finish when the same text is asked
    // for again.
    if (label->getString() == text) return;
    label->setOpacity(fade ? 0 : 255);
    label->setString(text);
    if (fade) label->runAction(engine::FadeIn::create(Config::getInstance()->widgetFadeTime));
}

void AvatarFrame::setLevel(const std::string& text) { setLabelText(levelLabel, text, false); }

void AvatarFrame::showLevel(const std::string& text) { setLabelText(levelLabel, text, true); }

void AvatarFrame::setNickname(const std::string& text) { setLabelText(nicknameLabel, text, false); }

void AvatarFrame::showNickname(const std::string& text) { setLabelText(nicknameLabel, text, true); }

std::string AvatarFrame::getNickname() const { return nicknameLabel->getString(); }

std::string AvatarFrame::getLevel() const { return levelLabel->getString(); }

// The old texture stays in the sprite, so the shown flag must drop too, or the next setOpacity
// would bring it back. Forgetting the path lets the same avatar load again. The labels hold a
// space, which getLevel and getNickname then return.
void AvatarFrame::clear() {
    picture->setOpacity(0);
    pictureShown = false;
    glow->setOpacity(0);
    levelLabel->setString(" ");
    nicknameLabel->setString(" ");
    avatar.clear();
}

void AvatarFrame::showBorderGlow() {
    // Ends an opposite fade still in progress, which would otherwise change the same opacity as
    // the new one.
    stopWhenRunning(glow);
    glow->setOpacity(0);
    glow->runAction(engine::FadeIn::create(kGlowFadeTime));
}

void AvatarFrame::hideBorderGlow() {
    stopWhenRunning(glow);
    glow->runAction(engine::FadeOut::create(kGlowFadeTime));
}

void AvatarFrame::setOpacity(uint8_t opacity) {
    if (pictureShown) picture->setOpacity(opacity);
    border->setOpacity(opacity);
    nicknameLabel->setOpacity(opacity);
    levelLabel->setOpacity(opacity);
}

void AvatarFrame::setOpacityOfFrame(uint8_t opacity) {
    if (pictureShown) picture->setOpacity(opacity);
    border->setOpacity(opacity);
    levelLabel->setOpacity(opacity);
}

// Covers the nodes this class fades. Opacity stays where the stopped fade left it, so a caller who
// wants a full or hidden look sets it afterwards.
void AvatarFrame::stopAllAnimations() {
    picture->stopAllActions();
    nicknameLabel->stopAllActions();
    glow->stopAllActions();
    levelLabel->stopAllActions();
}

// Only the sprite changes: the node's size and the children's places remain those init worked out
// from the first border.
void AvatarFrame::setBorderImage(const std::string& file) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        ZV_LOG("AvatarFrame::setBorderImage: cannot load %s", file.c_str());
        return;
    }
    border->setTexture(texture);
    border->setTextureRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
}

}  // namespace zv
