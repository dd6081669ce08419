#include "engine/renderer/SoftwareRenderer.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/text/FontFreeType.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Converted textures nobody drew for this many frames are dropped.
constexpr uint64_t kTextureKeepFrames = 600;

PixelTransform toPixel(const AffineTransform& t) {
    PixelTransform p;
    p.a = t.a;
    p.b = t.b;
    p.c = t.c;
    p.d = t.d;
    p.tx = t.tx;
    p.ty = t.ty;
    return p;
}

void convertTexels(const Texture2D& texture, std::vector<uint8_t>& out) {
    const std::vector<unsigned char>& in = texture.getData();
    const size_t count = static_cast<size_t>(texture.getPixelsWide()) * static_cast<size_t>(texture.getPixelsHigh());
    out.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* o = out.data() + i * 4;
        switch (texture.getPixelFormat()) {
        case PixelFormat::RGB888: o[0] = in[i * 3], o[1] = in[i * 3 + 1], o[2] = in[i * 3 + 2], o[3] = 255; break;
        case PixelFormat::AI88: o[0] = o[1] = o[2] = in[i * 2], o[3] = in[i * 2 + 1]; break;
        case PixelFormat::I8: o[0] = o[1] = o[2] = in[i], o[3] = 255; break;
        // An alpha mask: white, tinted by the colour.
        case PixelFormat::A8: o[0] = o[1] = o[2] = 255, o[3] = in[i]; break;
        default: o[0] = o[1] = o[2] = o[3] = 0; break;
        }
    }
}

}  // namespace

SoftwareRenderer::SoftwareRenderer() {
    purgeHook_ = Director::getInstance()->addPurgeCachedDataHook([this] { purgeCaches(); });
}

SoftwareRenderer::~SoftwareRenderer() { Director::getInstance()->removePurgeCachedDataHook(purgeHook_); }

void SoftwareRenderer::purgeCaches() {
    glyphs_.clear();
    textures_.clear();
}

bool SoftwareRenderer::saveFrame(const std::string& path) const {
    if (frame_.empty()) {
        engine::log("SoftwareRenderer: no frame drawn yet; %s not written", path.c_str());
        return false;
    }
    Image image;
    if (!image.initWithRawData(frame_.pixels().data(), static_cast<ssize_t>(frame_.pixels().size()), frame_.width(),
                               frame_.height()))
        return false;
    if (!image.saveToFile(path)) {
        engine::log("SoftwareRenderer: %s could not be written", path.c_str());
        return false;
    }
    return true;
}

PixelTransform SoftwareRenderer::frameMapping(int& width, int& height) {
    Director* director = Director::getInstance();
    const GLView* view = director->getOpenGLView();
    PixelTransform map;
    if (view) {
        width = static_cast<int>(std::lround(view->getFrameSize().width));
        height = static_cast<int>(std::lround(view->getFrameSize().height));
        const Rect& port = view->getViewPortRect();
        map.a = view->getScaleX();
        map.d = -static_cast<double>(view->getScaleY());
        map.tx = port.origin.x;
        map.ty = height - static_cast<double>(port.origin.y);
    } else {
        width = static_cast<int>(std::lround(director->getVisibleSize().width));
        height = static_cast<int>(std::lround(director->getVisibleSize().height));
        map.d = -1;
        map.ty = height;
    }
    width = std::clamp(width, 0, 16384);
    height = std::clamp(height, 0, 16384);
    return map;
}

void SoftwareRenderer::beginTarget(const DrawCommand* first) {
    int width = 0, height = 0;
    designToFrame_ = frameMapping(width, height);
    const bool resized = frame_.width() != width || frame_.height() != height;
    if (resized) frame_.resize(width, height);
    // A first picture that hides the whole frame makes the clearing moot.
    if (!first || !coversFrame(*first)) frame_.clear(clearColor_);
    // The stencil only needs clearing after a frame that wrote it.
    if (raster_.takeStencilWritten() || resized) frame_.clearStencil(0);
    raster_.setTarget(&frame_);
    raster_.disableScissor();
    raster_.setStencil(StencilState());
}

bool SoftwareRenderer::coversFrame(const DrawCommand& command) {
    if (command.kind != DrawCommand::Kind::Quad || command.color.a != 255 || command.grey) return false;
    if (command.blend != BlendFunc::alphaNonPremultiplied() && command.blend != BlendFunc::alphaPremultiplied() &&
        command.blend != BlendFunc::disable())
        return false;
    const TextureView* view = textureView(command.texture);
    if (!view || !view->opaque) return false;
    const PixelTransform m = designToFrame_ * toPixel(command.transform);
    if (m.b != 0 || m.c != 0) return false;
    const double x0 = m.applyX(command.origin.x, 0), x1 = m.applyX(command.origin.x + command.size.width, 0);
    const double y0 = m.applyY(0, command.origin.y), y1 = m.applyY(0, command.origin.y + command.size.height);
    return std::min(x0, x1) <= 0.5 && std::max(x0, x1) > frame_.width() - 0.5 && std::min(y0, y1) <= 0.5 &&
           std::max(y0, y1) > frame_.height() - 0.5;
}

void SoftwareRenderer::process(const std::vector<DrawCommand>& commands) {
    ++frameNumber_;
    beginTarget(!commands.empty() && commands.front().kind == DrawCommand::Kind::Quad ? &commands.front() : nullptr);
    for (const DrawCommand& command : commands) {
        // A clip's stencil shapes the clip; it is never shown itself.
        if (command.stencilOnly) continue;
        switch (command.kind) {
        case DrawCommand::Kind::Rect: drawRect(command); break;
        case DrawCommand::Kind::Quad: drawQuad(command); break;
        case DrawCommand::Kind::Text: drawText(command); break;
        case DrawCommand::Kind::Custom: drawCustom(command); break;
        case DrawCommand::Kind::Polygon:
        case DrawCommand::Kind::Segment:
        case DrawCommand::Kind::ClipBegin:
        case DrawCommand::Kind::ClipEnd:
        case DrawCommand::Kind::TargetBegin:
        case DrawCommand::Kind::TargetEnd:
        case DrawCommand::Kind::Scissor: notDrawnYet(command.kind); break;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frameNumber_ - it->second.lastFrame > kTextureKeepFrames)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void SoftwareRenderer::drawCustom(const DrawCommand&) {}

void SoftwareRenderer::notDrawnYet(DrawCommand::Kind kind) {
    const auto index = static_cast<size_t>(kind);
    if (index < notDrawnLogged_.size() && !notDrawnLogged_[index]) {
        notDrawnLogged_[index] = true;
        log("SoftwareRenderer: draw commands of kind %zu are not drawn yet", index);
    }
}

const TextureView* SoftwareRenderer::textureView(const Texture2D* texture) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return nullptr;
    CachedTexture& cached = textures_[texture->getContentId()];
    const bool fresh = cached.lastFrame == 0;
    cached.lastFrame = frameNumber_;
    const uint8_t* pixels = nullptr;
    if (texture->getPixelFormat() == PixelFormat::RGBA8888) {
        pixels = texture->getData().data();
    } else {
        if (fresh) convertTexels(*texture, cached.converted);
        pixels = cached.converted.data();
    }
    if (fresh) {
        const size_t count = static_cast<size_t>(texture->getPixelsWide()) * static_cast<size_t>(texture->getPixelsHigh());
        bool opaque = true;
        for (size_t i = 0; i < count && opaque; ++i) opaque = pixels[i * 4 + 3] == 255;
        cached.opaque = opaque;
    }
    cached.view.pixels = pixels;
    cached.view.width = texture->getPixelsWide();
    cached.view.height = texture->getPixelsHigh();
    cached.view.opaque = cached.opaque;
    return &cached.view;
}

void SoftwareRenderer::drawRect(const DrawCommand& command) {
    if (!(command.size.width > 0 && command.size.height > 0)) return;
    const PixelTransform m = designToFrame_ * toPixel(command.transform);
    RasterQuad quad;
    const float xs[4] = {command.origin.x, command.origin.x + command.size.width, command.origin.x + command.size.width,
                         command.origin.x};
    const float ys[4] = {command.origin.y, command.origin.y, command.origin.y + command.size.height,
                         command.origin.y + command.size.height};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = m.applyX(xs[i], ys[i]);
        quad.y[i] = m.applyY(xs[i], ys[i]);
    }
    quad.color = command.color;
    quad.blend = command.blend;
    raster_.drawQuad(quad);
}

void SoftwareRenderer::drawQuad(const DrawCommand& command) {
    const TextureView* view = textureView(command.texture);
    if (!view) return;
    Color4B color = command.color;
    if (command.texture->hasPremultipliedAlpha()) {
        color.r = static_cast<uint8_t>((color.r * color.a + 127) / 255);
        color.g = static_cast<uint8_t>((color.g * color.a + 127) / 255);
        color.b = static_cast<uint8_t>((color.b * color.a + 127) / 255);
    }
    drawTexels(*view, command.textureRect, command.textureRotated, command.flippedX, command.flippedY,
               Rect(command.origin, command.size), designToFrame_ * toPixel(command.transform), color, command.blend,
               command.grey);
}

void SoftwareRenderer::drawTexels(const TextureView& view, const Rect& texels, bool rotated, bool flippedX,
                                  bool flippedY, const Rect& area, const PixelTransform& toFrame, const Color4B& color,
                                  const BlendFunc& blend, bool grey) {
    const double w = area.size.width, h = area.size.height;
    if (!(w > 0 && h > 0) || !(texels.size.width > 0 && texels.size.height > 0)) return;
    // Texel rectangles far outside any texture (or not numbers) draw nothing.
    const double limit = 1 << 24;
    for (double v : {static_cast<double>(texels.origin.x), static_cast<double>(texels.origin.y),
                     static_cast<double>(texels.size.width), static_cast<double>(texels.size.height)})
        if (!(std::fabs(v) < limit)) return;
    RasterQuad quad;
    const float xs[4] = {area.origin.x, area.origin.x + area.size.width, area.origin.x + area.size.width, area.origin.x};
    const float ys[4] = {area.origin.y, area.origin.y, area.origin.y + area.size.height,
                         area.origin.y + area.size.height};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = toFrame.applyX(xs[i], ys[i]);
        quad.y[i] = toFrame.applyY(xs[i], ys[i]);
    }
    // The texel under the point (s, t) of the area (s right, t up, 0 to 1):
    // p + s es + t et.
    const double rx = texels.origin.x, ry = texels.origin.y, rw = texels.size.width, rh = texels.size.height;
    double p[2], es[2], et[2];
    double coveredW = rw, coveredH = rh;
    if (!rotated) {
        p[0] = rx, p[1] = ry + rh, es[0] = rw, es[1] = 0, et[0] = 0, et[1] = -rh;
        if (flippedX) p[0] += rw, es[0] = -rw;
        if (flippedY) p[1] = ry, et[1] = rh;
    } else {
        // A sheet frame stored turned: the picture's left edge runs along the
        // stored rows' top, its bottom edge down the stored left column.
        p[0] = rx, p[1] = ry, es[0] = 0, es[1] = rw, et[0] = rh, et[1] = 0;
        if (flippedX) p[1] += rw, es[1] = -rw;
        if (flippedY) p[0] += rh, et[0] = -rh;
        coveredW = rh, coveredH = rw;
    }
    // Node point to texel, then frame point to texel.
    PixelTransform nodeToTexel;
    nodeToTexel.a = es[0] / w;
    nodeToTexel.b = es[1] / w;
    nodeToTexel.c = et[0] / h;
    nodeToTexel.d = et[1] / h;
    nodeToTexel.tx = p[0] - nodeToTexel.a * area.origin.x - nodeToTexel.c * area.origin.y;
    nodeToTexel.ty = p[1] - nodeToTexel.b * area.origin.x - nodeToTexel.d * area.origin.y;
    PixelTransform frameToNode;
    if (!toFrame.inverse(frameToNode)) return;
    quad.pixelToTexel = nodeToTexel * frameToNode;
    // Exact zeros keep axis-aligned quads on the fast path.
    if (std::fabs(quad.pixelToTexel.b) < 1e-12) quad.pixelToTexel.b = 0;
    if (std::fabs(quad.pixelToTexel.c) < 1e-12) quad.pixelToTexel.c = 0;
    quad.clampX0 = std::clamp(static_cast<int>(std::floor(rx)), 0, view.width - 1);
    quad.clampY0 = std::clamp(static_cast<int>(std::floor(ry)), 0, view.height - 1);
    quad.clampX1 = std::clamp(static_cast<int>(std::ceil(rx + coveredW)), quad.clampX0 + 1, view.width);
    quad.clampY1 = std::clamp(static_cast<int>(std::ceil(ry + coveredH)), quad.clampY0 + 1, view.height);
    quad.texture = &view;
    quad.color = color;
    quad.blend = blend;
    quad.grey = grey;
    raster_.drawQuad(quad);
}

void SoftwareRenderer::drawText(const DrawCommand& command) {
    if (command.glyphs.empty() || !(command.fontSize > 0)) return;
    const PixelTransform m = designToFrame_ * toPixel(command.transform);
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (!(scale > 0)) return;
    FontFreeType* font = FontFreeType::create(command.fontPath, command.fontSize);
    if (!font) return;
    const std::string& file = font->getFontPath();
    const float pixelSize = static_cast<float>(command.fontSize * scale);
    // Neither turned nor mirrored, one scale both ways: glyphs on whole pixels.
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0 && std::fabs(m.a + m.d) < 1e-9 * m.a;
    const BlendFunc blend = BlendFunc::alphaNonPremultiplied();
    const float outline = command.outlineSize > 0 ? static_cast<float>(command.outlineSize * scale) : 0.0f;

    auto pass = [&](float stroke, const Color4B& color, const Vec2& offset) {
        for (const TextGlyph& letter : command.glyphs) {
            const GlyphCache::Glyph* glyph = glyphs_.glyph(file, pixelSize, stroke, letter.codePoint);
            if (!glyph) continue;
            const double penX = static_cast<double>(letter.pen.x) + offset.x;
            const double penY = static_cast<double>(letter.pen.y) + offset.y;
            const int gw = glyph->view.width, gh = glyph->view.height;
            if (upright) {
                const double x0 = std::lround(m.applyX(penX, penY)) + glyph->left;
                const double y0 = std::lround(m.applyY(penX, penY)) - glyph->top;
                RasterQuad quad;
                const double xs[4] = {x0, x0 + gw, x0 + gw, x0};
                const double ys[4] = {y0, y0, y0 + gh, y0 + gh};
                for (int i = 0; i < 4; ++i) quad.x[i] = xs[i], quad.y[i] = ys[i];
                quad.pixelToTexel.tx = -x0;
                quad.pixelToTexel.ty = -y0;
                quad.clampX1 = gw;
                quad.clampY1 = gh;
                quad.texture = &glyph->view;
                quad.color = color;
                quad.blend = blend;
                raster_.drawQuad(quad);
            } else {
                const Rect area(static_cast<float>(penX + glyph->left / scale),
                                static_cast<float>(penY + (glyph->top - gh) / scale), static_cast<float>(gw / scale),
                                static_cast<float>(gh / scale));
                drawTexels(glyph->view, Rect(0, 0, static_cast<float>(gw), static_cast<float>(gh)), false, false,
                           false, area, m, color, blend, false);
            }
        }
    };

    if (command.shadow) {
        if (command.shadowBlur > 0) {
            static bool logged = false;
            if (!logged) engine::log("SoftwareRenderer: shadow blur %d drawn as 0", command.shadowBlur);
            logged = true;
        }
        pass(outline, command.shadowColor, command.shadowOffset);
    }
    if (outline > 0) pass(outline, command.outlineColor, Vec2());
    pass(0, command.color, Vec2());
}

}  // namespace engine
