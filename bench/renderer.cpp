// Frame time of the software renderer on a home-like screen at 1080 x 1920:
// the background picture scaled to the frame, 200 sprites of mixed sizes
// (some turned, some half transparent), nine-slices and 100 labels of 10 to
// 20 characters, a third outlined. Drawn whole on one thread, whole on the
// renderer's threads, and over the last frame while one 100 x 100 node moves.
// The peer, in the same run: SDL2's software renderer drawing the same
// textured quads (labels as glyph quads, linear scaling) with
// SDL_RenderGeometry into a memory surface of the same size. Prints the
// median frame times and their ratios.
// Targets: under 16.7 ms, at most 0.5 of SDL's time; the threads at most
// 0.35 of one thread; one node changed at most 0.05 of a whole frame.

#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/renderer/SoftwareRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/Label.h"
#include "engine/textures/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kSprites = 200;
constexpr int kNineSlices = 12;
constexpr int kLabels = 100;
// Timed frames per series; timeFrames draws three more before them that are not counted.
constexpr int kFrames = 40;

// buildScene picks from this list with % 5 and from kWords with % 10, so those numbers must change
// with the lists.
const char* const kPictures[] = {"common-images/fb-logo.png", "common-images/tutorial_arrow.png",
                                 "common-images/user-border-glow.png", "question-screen/ans-button.png",
                                 "common-images/header-logo.png"};
const char* const kWords[] = {"Zevolant", "quiz", "trivia", "answer", "score", "friends", "points", "round",
                              "champion", "level"};

// A linear congruential generator that advances the caller's seed; unsigned overflow wraps, as
// intended. The low bits of such a generator repeat after short periods, so the lowest eight are
// dropped before callers take a remainder.
uint32_t nextRandom(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

void buildScene(engine::Scene* scene) {
    // The fixed seed makes the layout repeatable between runs. All draws share one sequence, so
    // adding or removing one, or a picture that fails to load and skips its draws, shifts
    // everything placed after it.
    uint32_t seed = 12345;
    engine::Sprite* background = engine::Sprite::create("common-images/bg-common.jpg");
    if (background) {
        const engine::Size size = background->getContentSize();
        background->setAnchorPoint(engine::Vec2(0, 0));
        // Each axis has its own factor, so the picture fills the frame exactly whatever its
        // proportions: one of 540 x 640 would be scaled by 2 and 3. The anchor in the corner makes
        // it start at the origin.
        background->setScale(kWidth / size.width, kHeight / size.height);
        scene->addChild(background);
    }
    for (int i = 0; i < kSprites; ++i) {
        engine::Sprite* sprite = engine::Sprite::create(kPictures[i % 5]);
        if (!sprite) continue;
        sprite->setPosition(static_cast<float>(nextRandom(seed) % kWidth), static_cast<float>(nextRandom(seed) % kHeight));
        // Scales run from 0.25 to 0.74 in steps of 0.01, so nearly all sprites need resampling.
        sprite->setScale(0.25f + static_cast<float>(nextRandom(seed) % 50) / 100.0f);
        // Every sixth sprite is turned, 34 in all, and the next line makes 50 half transparent,
        // which brings in the rotated and blended drawing paths.
        if (i % 6 == 0) sprite->setRotation(static_cast<float>(nextRandom(seed) % 360));
        if (i % 4 == 1) sprite->setOpacity(128);
        scene->addChild(sprite);
    }
    for (int i = 0; i < kNineSlices; ++i) {
        engine::Scale9Sprite* slices = engine::Scale9Sprite::create("common-images/hs-button.png");
        if (!slices) continue;
        // Five widths from 500 to 620 make the stretched middle parts differ. The rows below are
        // 140 apart, equal to the height, at y from 200 to 1740.
        slices->setPreferredSize(engine::Size(500 + 30.0f * (i % 5), 140));
        slices->setPosition(kWidth / 2.0f, 200.0f + 140.0f * static_cast<float>(i));
        scene->addChild(slices);
    }
    for (int i = 0; i < kLabels; ++i) {
        std::string text;
        while (text.size() < 10) text += std::string(text.empty() ? "" : " ") + kWords[nextRandom(seed) % 10];
        // The loop stops at ten characters or more, so the cut never goes below ten; where the
        // limit is longer than the text, substr returns it whole.
        text = text.substr(0, 10 + i % 11);
        // Four font sizes, 28 to 40, and outlines on every third label give the glyph cache
        // several variants of the same letters.
        engine::Label* label =
            engine::Label::createWithTTF(text, engine::FontFreeType::kDefaultFontPath, 28.0f + static_cast<float>(i % 4) * 4);
        if (!label) continue;
        label->setPosition(static_cast<float>(150 + nextRandom(seed) % 780), static_cast<float>(nextRandom(seed) % kHeight));
        if (i % 3 == 0) label->enableOutline(engine::Color4B(40, 20, 0, 255), 2);
        scene->addChild(label);
    }
}

// Sorts its own copy. With an even count it takes the upper of the two middle values, so 40
// samples give the 21st smallest. No samples give 0, which main reads as a peer that could not be
// made.
double medianMilliseconds(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// The frame's commands as SDL vertices, grouped by texture in drawing order.
struct Batch {
    // Borrowed from SdlPeer's texture map, which destroys it.
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// Draws the engine's command list with SDL. prepare converts the commands into textures and
// batches once, and drawFrame only submits them, so conversion and upload stay out of the timed
// part. Check ready() first, since both need a renderer.
class SdlPeer {
public:
    SdlPeer() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    // Textures belong to the renderer and the renderer draws into the surface, so they are
    // released in that order.
    ~SdlPeer() {
        for (auto& [key, texture] : textures_) SDL_DestroyTexture(texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ready() const { return renderer_ != nullptr; }

    void prepare(const std::vector<engine::DrawCommand>& commands, engine::GlyphCache& glyphs) {
        for (const engine::DrawCommand& command : commands) {
            // Only textured quads and text are converted; other commands are left out of the
            // peer's frame.
            if (command.kind == engine::DrawCommand::Kind::Quad && command.texture) {
                addQuad(texture(command.texture), command.transform, engine::Rect(command.origin, command.size),
                        command.textureRect, command.texture->getPixelsWide(), command.texture->getPixelsHigh(),
                        command.color, command.flippedX, command.flippedY);
            } else if (command.kind == engine::DrawCommand::Kind::Text) {
                engine::FontFreeType* font = engine::FontFreeType::create(command.fontPath, command.fontSize);
                if (!font) continue;
                const float outline = command.outlineSize;
                // Pass 0 draws all outline glyphs of the label and pass 1 the letters over them.
                // Without an outline only pass 1 runs.
                for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
                    const engine::Color4B color = pass == 0 ? command.outlineColor : command.color;
                    for (const engine::TextGlyph& letter : command.glyphs) {
                        // The outline size is part of the glyph request, so the outline and the
                        // plain letter are separate glyphs with their own bitmaps and offsets.
                        const engine::GlyphCache::Glyph* glyph =
                            glyphs.glyph(font->getFontPath(), command.fontSize, pass == 0 ? outline : 0, letter.codePoint);
                        if (!glyph) continue;
                        const engine::Vec2 pen = command.transform.apply(letter.pen);
                        // Only the pen goes through the transform and is then rounded to a whole
                        // pixel; the bitmap is placed unscaled. A pen at x 100.4 with left 2
                        // starts at 102.
                        const float x = std::round(pen.x) + glyph->left;
                        const float top = std::round(pen.y) + glyph->top;  // design y up
                        const float w = static_cast<float>(glyph->view.width), h = static_cast<float>(glyph->view.height);
                        // The rectangle starts at its lower edge, since y points up here: top 520
                        // and height 24 give 496 to 520. The position is already final, hence the
                        // identity transform.
                        addQuad(texture(*glyph), engine::AffineTransform::identity(), engine::Rect(x, top - h, w, h),
                                engine::Rect(0, 0, w, h), glyph->view.width, glyph->view.height, color, false, false);
                    }
                }
            }
        }
    }

    double drawFrame() {
        const auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Batch& batch : batches_)
            SDL_RenderGeometry(renderer_, batch.texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                               batch.indices.data(), static_cast<int>(batch.indices.size()));
        // SDL may queue render calls, so without the flush the clock could stop before the pixels
        // are drawn.
        SDL_RenderFlush(renderer_);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    // Expects tightly packed rows of four bytes per pixel; SDL copies them, so the source may go
    // afterwards. A null result is kept in the map, and addQuad skips quads that have no texture.
    SDL_Texture* makeTexture(const uint8_t* rgba, int width, int height) {
        SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!made) return nullptr;
        SDL_UpdateTexture(made, nullptr, rgba, width * 4);
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
        return made;
    }
    SDL_Texture* texture(const engine::Texture2D* texture) {
        // The second part of the key keeps engine textures (0) apart from glyphs (1). The first is
        // an address, so the objects must stay alive and in place while the peer is being
        // prepared.
        const auto key = std::make_pair(static_cast<const void*>(texture), 0);
        auto found = textures_.find(key);
        if (found != textures_.end()) return found->second;
        std::vector<uint8_t> rgba;
        const auto& data = texture->getData();
        const size_t count = static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh();
        const int bpp = engine::bytesPerPixel(texture->getPixelFormat());
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = data.data() + i * bpp;
            // Widens each pixel to RGBA: below three bytes the first one is repeated as grey, and
            // without four bytes alpha is 255. A one-byte pixel of 90 becomes 90, 90, 90, 255.
            rgba.insert(rgba.end(), {p[0], bpp >= 3 ? p[1] : p[0], bpp >= 3 ? p[2] : p[0], bpp == 4 ? p[3] : uint8_t(255)});
        }
        return textures_[key] = makeTexture(rgba.data(), texture->getPixelsWide(), texture->getPixelsHigh());
    }
    SDL_Texture* texture(const engine::GlyphCache::Glyph& glyph) {
        const auto key = std::make_pair(static_cast<const void*>(&glyph), 1);
        auto found = textures_.find(key);
        if (found != textures_.end()) return found->second;
        // The glyph's bitmap goes in without conversion, so it has to be in four-byte RGBA
        // already.
        return textures_[key] = makeTexture(glyph.view.pixels, glyph.view.width, glyph.view.height);
    }

    void addQuad(SDL_Texture* texture, const engine::AffineTransform& transform, const engine::Rect& area,
                 const engine::Rect& texels, int textureWidth, int textureHeight, const engine::Color4B& color,
                 bool flipX, bool flipY) {
        if (!texture) return;
        // Joins a quad only to the batch just before it, which keeps the drawing order. Textures
        // A, A, B, A give three batches, because moving the last A forward could put it under B.
        if (batches_.empty() || batches_.back().texture != texture) batches_.push_back(Batch{texture, {}, {}});
        Batch& batch = batches_.back();
        // Taken before the new vertices are added, so the indices point at this quad's own four:
        // the second quad of a batch gets 4, 5, 6, 4, 6, 7.
        const int base = static_cast<int>(batch.vertices.size());
        // The corners in turn: lower left, lower right, upper right, upper left.
        const float s[4] = {0, 1, 1, 0}, t[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2 p = transform.apply(
                engine::Vec2(area.origin.x + s[i] * area.size.width, area.origin.y + t[i] * area.size.height));
            // Texture rows run downwards while the design's y runs upwards, so v is reversed by
            // default and flipY takes that reversal away.
            const float u = flipX ? 1 - s[i] : s[i], v = flipY ? t[i] : 1 - t[i];
            SDL_Vertex vertex;
            // SDL's y starts at the top edge, so a point at design height 1900 lands on row 20.
            vertex.position = SDL_FPoint{p.x, kHeight - p.y};
            vertex.color = SDL_Color{color.r, color.g, color.b, color.a};
            // SDL wants fractions of the whole texture: texels 10 to 30 of a texture 100 wide
            // become 0.1 to 0.3.
            vertex.tex_coord = SDL_FPoint{(texels.origin.x + u * texels.size.width) / textureWidth,
                                          (texels.origin.y + v * texels.size.height) / textureHeight};
            batch.vertices.push_back(vertex);
        }
        for (int k : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + k);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<std::pair<const void*, int>, SDL_Texture*> textures_;
    std::vector<Batch> batches_;
};

}  // namespace

int main() {
    engine::setLogSink(nullptr);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    // mainLoop is never called here; timeFrames drives the visit and the drawing by hand, so the
    // measured time covers those two.
    engine::Clock::useVirtualClock();
    // With the visible size equal to the frame's pixel size, one design unit is one pixel, which
    // the peer's coordinates and the coverage sum below rely on.
    director->setVisibleSize(engine::Size(kWidth, kHeight));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRootPath(std::string(ZV_BUILD_DIR) + "/");
    files->setSearchPaths({"res/iphone6plus", "res"});
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    buildScene(scene);

    // Median frame time (visit and drawing) over kFrames, after a few that
    // fill the caches; `change` runs before each frame.
    auto timeFrames = [&](engine::SoftwareRenderer& renderer, const std::function<void(int)>& change) {
        std::vector<double> times;
        for (int frame = 0; frame < kFrames + 3; ++frame) {
            // Runs before the clock starts, so moving a node is not charged to the frame. It also
            // runs on the three warm-up frames.
            change(frame);
            const auto start = std::chrono::steady_clock::now();
            // The visit fills the renderer's command list and render() draws it, so the list has
            // to be started afresh before each visit.
            renderer.beginFrame();
            scene->visit(&renderer, engine::AffineTransform::identity(), 0);
            renderer.render();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (frame >= 3) times.push_back(ms);
        }
        return medianMilliseconds(times);
    };
    const auto still = [](int) {};

    engine::SoftwareRenderer oneThread;
    oneThread.setWorkers(1);
    // Partial redraw must be off for the whole-frame figures, as this scene does not change
    // between frames and would otherwise leave little to draw.
    oneThread.setPartialRedraw(false);
    engine::SoftwareRenderer renderer;
    renderer.setPartialRedraw(false);
    // Alternating rounds, so that both meet the same load.
    std::vector<double> singles, wholes;
    for (int round = 0; round < 3; ++round) {
        singles.push_back(timeFrames(oneThread, still));
        wholes.push_back(timeFrames(renderer, still));
    }
    const double single = medianMilliseconds(singles);
    const double our = medianMilliseconds(wholes);

    // One 100 x 100 node moving on top, each frame drawn over the last one.
    engine::LayerColor* moving = engine::LayerColor::create(engine::Color4B(250, 200, 0, 255), 100, 100);
    scene->addChild(moving);
    // A renderer of its own, because drawing over the last frame depends on what that same
    // renderer drew before; the whole-frame renderer taking turns with it cannot disturb that.
    engine::SoftwareRenderer partial;
    // Two pixels a frame: frames 0 to 42 put x at 300 to 384. The old and new places overlap, and
    // together they cover 102 x 100 pixels.
    const auto move = [&](int frame) { moving->setPosition(300.0f + 2.0f * static_cast<float>(frame % 50), 900.0f); };
    std::vector<double> changes, changedWholes;
    uint64_t written = 0;
    for (int round = 0; round < 3; ++round) {
        changes.push_back(timeFrames(partial, move));
        // Describes only the last frame of the series, not a sum.
        written = partial.lastPixelsWritten();
        changedWholes.push_back(timeFrames(renderer, move));
    }
    const double changed = medianMilliseconds(changes);
    const double changedWhole = medianMilliseconds(changedWholes);
    const double unchanged = timeFrames(partial, still);
    // The commands read below must be those of the scene without the moving node, as in the first
    // timings, so it is removed and the scene drawn once more.
    moving->removeFromParent();
    renderer.beginFrame();
    scene->visit(&renderer, engine::AffineTransform::identity(), 0);
    renderer.render();

    const size_t commands = renderer.lastFrameCommandCount();
    size_t glyphs = 0;
    double covered = 0;  // frame pixels under the quads and rectangles, counted each time
    for (const engine::DrawCommand& command : renderer.lastFrameCommands()) {
        glyphs += command.glyphs.size();
        if (command.kind == engine::DrawCommand::Kind::Text) continue;
        const engine::AffineTransform& t = command.transform;
        // The determinant's absolute value is the area scale of the transform, whatever the
        // rotation: a 200 x 100 picture at half scale counts 0.25 x 20,000 = 5,000 pixels.
        // Overlaps and parts outside the frame count too.
        covered += std::fabs(t.a * t.d - t.b * t.c) * command.size.width * command.size.height;
    }
    // Saves the frame only when this environment variable gives a path, so that the drawing can be
    // looked at.
    if (const char* path = std::getenv("ZV_BENCH_FRAME")) renderer.saveFrame(path);

    SdlPeer peer;
    std::vector<double> theirs;
    if (peer.ready()) {
        // Takes the commands and glyphs of the frame just drawn, so both renderers work from the
        // same list. The first peer frame is left untimed, as a warm-up.
        peer.prepare(renderer.lastFrameCommands(), renderer.glyphCache());
        peer.drawFrame();
        for (int frame = 0; frame < kFrames; ++frame) theirs.push_back(peer.drawFrame());
    }
    const double their = medianMilliseconds(theirs);
    std::printf("home-like screen %dx%d: %zu commands, %zu glyphs, pictures covering %.1f frames\n", kWidth, kHeight,
                commands, glyphs, covered / (static_cast<double>(kWidth) * kHeight));
    std::printf("software renderer, one thread: median %.2f ms per frame over %d frames\n", single, kFrames);
    std::printf("software renderer, %d threads: median %.2f ms per frame; target under 16.7 ms: %s\n",
                renderer.workers(), our, our < 16.7 ? "met" : "MISSED");
    std::printf("ratio workers / one thread: %.3f\n", single > 0 ? our / single : 0);
    std::printf("  target at most 0.35: %s\n", single > 0 && our / single <= 0.35 ? "met" : "MISSED");
    std::printf("one 100x100 node moving: median %.3f ms per frame drawn over the last one (%llu pixels written), "
                "%.2f ms drawn whole\n",
                changed, static_cast<unsigned long long>(written), changedWhole);
    std::printf("nothing changed: median %.3f ms per frame (the visit, the comparison)\n", unchanged);
    std::printf("ratio one node changed / full frame: %.3f\n", changedWhole > 0 ? changed / changedWhole : 0);
    std::printf("  target at most 0.05: %s\n",
                changedWhole > 0 && changed / changedWhole <= 0.05 ? "met" : "MISSED");
    // Zero means there are no peer samples, and the ratio would divide by it.
    if (their > 0) {
        std::printf("SDL2 software renderer (SDL_RenderGeometry, linear): median %.2f ms per frame\n", their);
        std::printf("ratio to SDL: %.2f; target at most 0.5: %s\n", our / their, our / their <= 0.5 ? "met" : "MISSED");
    } else {
        std::printf("SDL2 software renderer could not be made: %s\n", SDL_GetError());
    }
    director->reset();
    // Missed targets are printed but do not change the exit status.
    return 0;
}
