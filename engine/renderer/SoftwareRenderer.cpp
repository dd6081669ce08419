#include "engine/renderer/SoftwareRenderer.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/text/FontFreeType.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The command's program unless it is none or a built-in one.
const ShaderProgram* ownProgram(const DrawCommand& command) {
    const ShaderProgram* program = command.program.get();
    if (!program || program == ShaderProgram::getBuiltin(ShaderProgram::Builtin::PositionTextureColor) ||
        program == ShaderProgram::getBuiltin(ShaderProgram::Builtin::PositionColor))
        return nullptr;
    return program;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// A bilinear sample at a texture coordinate (GL's: t 0 is the first stored
// row), clamped at the edges.
Color4F sampleTexture(const TextureView& view, const Vec2& at) {
    const double x = std::clamp(static_cast<double>(at.x) * view.width - 0.5, 0.0, view.width - 1.0);
    const double y = std::clamp(static_cast<double>(at.y) * view.height - 0.5, 0.0, view.height - 1.0);
    const int i0 = static_cast<int>(x), j0 = static_cast<int>(y);
    const int i1 = std::min(i0 + 1, view.width - 1), j1 = std::min(j0 + 1, view.height - 1);
    const double fx = x - i0, fy = y - j0;
    auto texel = [&](int i, int j, int k) {
        return view.pixels[(static_cast<size_t>(j) * static_cast<size_t>(view.width) + static_cast<size_t>(i)) * 4 +
                           static_cast<size_t>(k)];
    };
    float c[4];
    for (int k = 0; k < 4; ++k) {
        const double top = texel(i0, j0, k) * (1 - fx) + texel(i1, j0, k) * fx;
        const double bottom = texel(i0, j1, k) * (1 - fx) + texel(i1, j1, k) * fx;
        c[k] = static_cast<float>((top * (1 - fy) + bottom * fy) / 255.0);
    }
    return Color4F(c[0], c[1], c[2], c[3]);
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
    if (command.kind != DrawCommand::Kind::Quad || command.color.a != 255 || command.grey || command.stencilOnly)
        return false;
    // A program's own stage may leave pixels as they were.
    if (ownProgram(command)) return false;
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
    const DrawCommand* first = nullptr;
    for (const DrawCommand& command : commands)
        if (!command.renderTarget) {
            if (command.kind == DrawCommand::Kind::Quad) first = &command;
            break;
        }
    beginTarget(first);
    drawCommands(commands, true);
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frameNumber_ - it->second.lastFrame > kTextureKeepFrames)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void SoftwareRenderer::drawCommands(const std::vector<DrawCommand>& commands, bool skipTargets) {
    clips_.clear();
    for (const DrawCommand& command : commands) {
        if (skipTargets && (command.renderTarget || command.kind == DrawCommand::Kind::TargetBegin ||
                            command.kind == DrawCommand::Kind::TargetEnd))
            continue;
        switch (command.kind) {
        case DrawCommand::Kind::ClipBegin: beginClip(command); continue;
        case DrawCommand::Kind::ClipEnd: endClip(); continue;
        case DrawCommand::Kind::Scissor: setScissor(command); continue;
        case DrawCommand::Kind::TargetBegin:
        case DrawCommand::Kind::TargetEnd: continue;
        default: break;
        }
        applyStencil(command);
        switch (command.kind) {
        case DrawCommand::Kind::Rect: drawRect(command); break;
        case DrawCommand::Kind::Quad: drawQuad(command); break;
        case DrawCommand::Kind::Text: drawText(command); break;
        case DrawCommand::Kind::Polygon: drawPolygon(command); break;
        case DrawCommand::Kind::Segment: drawSegment(command); break;
        case DrawCommand::Kind::Custom:
            if (!command.stencilOnly) drawCustom(command);
            break;
        default: break;
        }
    }
    // Clips left open by a broken stream leave no counts for the next one.
    while (!clips_.empty()) endClip();
    raster_.setStencil(StencilState());
}

void SoftwareRenderer::applyStencil(const DrawCommand& command) {
    StencilState state;
    if (clips_.size() > 255) {
        // Clips deeper than the stencil counts: their stencils shape nothing.
        state.enabled = true;
        state.compare = command.stencilOnly ? StencilState::Compare::Never : StencilState::Compare::Equal;
        state.reference = 255;
        state.colorWrite = !command.stencilOnly;
    } else if (!clips_.empty()) {
        const auto level = static_cast<uint8_t>(clips_.size());
        const OpenClip& clip = clips_.back();
        state.enabled = true;
        state.compare = StencilState::Compare::Equal;
        if (command.stencilOnly) {
            // Inside the outer clips: counted in (or, inverted, out again).
            state.reference = clip.inverted ? level : static_cast<uint8_t>(level - 1);
            state.passOp = clip.inverted ? StencilState::Op::Decrement : StencilState::Op::Increment;
            state.alphaThreshold = clip.alphaThreshold;
            state.colorWrite = false;
        } else {
            state.reference = level;
        }
    } else if (command.stencilOnly) {
        // A stencil outside any clip shapes nothing and is not shown.
        state.enabled = true;
        state.compare = StencilState::Compare::Never;
        state.colorWrite = false;
    }
    raster_.setStencil(state);
}

void SoftwareRenderer::beginClip(const DrawCommand& command) {
    clips_.push_back(OpenClip{command.alphaThreshold, command.inverted});
    if (clips_.size() > 255) {
        static bool logged = false;
        if (!logged) log("SoftwareRenderer: more than 255 nested clips; the deeper ones do not clip");
        logged = true;
        return;
    }
    FrameBuffer* target = raster_.target();
    if (!command.inverted || !target || target->empty()) return;
    // Inverted: everything inside the outer clips passes until the stencil
    // takes its shape out again.
    const auto outer = static_cast<uint8_t>(clips_.size() - 1);
    for (int y = 0; y < target->height(); ++y) {
        uint8_t* s = target->stencilRow(y);
        for (int x = 0; x < target->width(); ++x) s[x] = s[x] == outer ? static_cast<uint8_t>(outer + 1) : s[x];
    }
}

void SoftwareRenderer::endClip() {
    if (clips_.empty()) return;
    const size_t depth = clips_.size();
    clips_.pop_back();
    FrameBuffer* target = raster_.target();
    if (depth > 255 || !target || target->empty()) return;
    const auto level = static_cast<uint8_t>(depth);
    for (int y = 0; y < target->height(); ++y) {
        uint8_t* s = target->stencilRow(y);
        for (int x = 0; x < target->width(); ++x) s[x] = s[x] == level ? static_cast<uint8_t>(level - 1) : s[x];
    }
}

void SoftwareRenderer::setScissor(const DrawCommand& command) {
    if (!command.scissorEnabled) {
        raster_.disableScissor();
        return;
    }
    const PixelTransform& m = designToFrame_;
    const double xa = m.applyX(command.origin.x, command.origin.y);
    const double xb = m.applyX(command.origin.x + command.size.width, command.origin.y + command.size.height);
    const double ya = m.applyY(command.origin.x, command.origin.y);
    const double yb = m.applyY(command.origin.x + command.size.width, command.origin.y + command.size.height);
    // The pixels whose centres lie inside, as for any shape.
    auto edge = [](double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8, 1e8) - 0.5)); };
    const int x0 = edge(std::min(xa, xb)), x1 = edge(std::max(xa, xb));
    const int y0 = edge(std::min(ya, yb)), y1 = edge(std::max(ya, yb));
    raster_.setScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void SoftwareRenderer::processRenderTarget(Texture2D* target, bool clear, const Color4F& clearColor,
                                           const std::vector<DrawCommand>& commands) {
    if (!target || target->getPixelsWide() <= 0 || target->getPixelsHigh() <= 0) return;
    if (target->getPixelFormat() != PixelFormat::RGBA8888) {
        log("SoftwareRenderer: a render target must be RGBA8888; not drawn");
        return;
    }
    const int width = target->getPixelsWide(), height = target->getPixelsHigh();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The texture stores rows bottom first; the frame buffer's row 0 is the top.
    FrameBuffer pixels(width, height);
    const std::vector<unsigned char>& stored = target->getData();
    if (clear) {
        pixels.clear(Color4B(toByte(clearColor.r), toByte(clearColor.g), toByte(clearColor.b), toByte(clearColor.a)));
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.row(y), stored.data() + static_cast<size_t>(height - 1 - y) * rowBytes, rowBytes);
    }
    pixels.clearStencil(0);

    const PixelTransform frameMap = designToFrame_;
    // World points are the target's texels, (0, 0) at its bottom-left.
    designToFrame_ = PixelTransform();
    designToFrame_.d = -1;
    designToFrame_.ty = height;
    raster_.setTarget(&pixels);
    raster_.disableScissor();
    drawCommands(commands, false);
    designToFrame_ = frameMap;
    raster_.setTarget(frame_.empty() ? nullptr : &frame_);
    raster_.disableScissor();

    std::vector<unsigned char> rows(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + static_cast<size_t>(height - 1 - y) * rowBytes, pixels.row(y), rowBytes);
    target->initWithData(rows.data(), static_cast<ssize_t>(rows.size()), PixelFormat::RGBA8888, width, height,
                         target->hasPremultipliedAlpha());
}

void SoftwareRenderer::drawCustom(const DrawCommand&) {}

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

void SoftwareRenderer::fillQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
                                const PixelTransform& toFrame, const Color4B& color, const BlendFunc& blend) {
    RasterQuad quad;
    const Vec2* corners[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = toFrame.applyX(corners[i]->x, corners[i]->y);
        quad.y[i] = toFrame.applyY(corners[i]->x, corners[i]->y);
    }
    quad.color = color;
    quad.blend = blend;
    raster_.drawQuad(quad);
}

void SoftwareRenderer::drawPolygon(const DrawCommand& command) {
    const std::vector<Vec2>& points = command.vertices;
    const size_t count = points.size();
    if (count < 3) return;
    const PixelTransform m = designToFrame_ * toPixel(command.transform);
    if (command.color.a > 0)
        for (size_t i = 1; i + 1 < count; ++i)
            fillQuad(points[0], points[i], points[i + 1], points[i + 1], m, command.color, command.blend);
    if (!(command.borderWidth > 0) || command.borderColor.a == 0) return;
    // The border: a band of its width centred on each edge; at each corner
    // the gap between the outer ends of the two bands is closed.
    const float half = command.borderWidth / 2;
    double signedArea = 0;
    for (size_t i = 0; i < count; ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % count];
        signedArea += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    const float outward = signedArea >= 0 ? 1.0f : -1.0f;  // counter-clockwise: the right-hand normal points out
    auto normal = [&](const Vec2& p, const Vec2& q) {
        const float dx = q.x - p.x, dy = q.y - p.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0)) return Vec2();
        return Vec2(dy / length * half * outward, -dx / length * half * outward);
    };
    for (size_t i = 0; i < count; ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % count];
        const Vec2 n = normal(p, q);
        if (n.x == 0 && n.y == 0) continue;
        const Vec2 pOut(p.x + n.x, p.y + n.y), qOut(q.x + n.x, q.y + n.y);
        const Vec2 pIn(p.x - n.x, p.y - n.y), qIn(q.x - n.x, q.y - n.y);
        fillQuad(pIn, pOut, qOut, qIn, m, command.borderColor, command.blend);
        const Vec2& r = points[(i + 2) % count];
        const Vec2 next = normal(q, r);
        if (next.x == 0 && next.y == 0) continue;
        fillQuad(q, qOut, Vec2(q.x + next.x, q.y + next.y), q, m, command.borderColor, command.blend);
    }
}

void SoftwareRenderer::drawSegment(const DrawCommand& command) {
    if (command.vertices.size() < 2 || !(command.lineWidth > 0) || command.color.a == 0) return;
    const Vec2& a = command.vertices[0];
    const Vec2& b = command.vertices[1];
    const PixelTransform m = designToFrame_ * toPixel(command.transform);
    const float radius = command.lineWidth / 2;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Along the segment and across it; a point is a dot when the ends are round.
    const Vec2 along = length > 0 ? Vec2(dx / length, dy / length) : Vec2(1, 0);
    const Vec2 across(-along.y * radius, along.x * radius);
    const Vec2 a0(a.x + across.x, a.y + across.y), a1(a.x - across.x, a.y - across.y);
    const Vec2 b0(b.x + across.x, b.y + across.y), b1(b.x - across.x, b.y - across.y);
    if (length > 0) {
        fillQuad(a0, b0, b1, a1, m, command.color, command.blend);
    }
    if (!command.roundCaps) return;
    // Half circles from one side of the band round to the other, sharing the
    // band's corners so that nothing is drawn twice.
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const int steps = std::clamp(static_cast<int>(std::ceil(radius * scale * 2)), 8, 64);
    constexpr double kPi = 3.14159265358979323846;
    auto cap = [&](const Vec2& centre, const Vec2& from, const Vec2& to) {
        Vec2 previous = from;
        for (int i = 1; i <= steps; ++i) {
            const double angle = kPi * i / steps;
            const double c = std::cos(angle), s = std::sin(angle);
            const float ox = from.x - centre.x, oy = from.y - centre.y;
            Vec2 point(static_cast<float>(centre.x + ox * c - oy * s), static_cast<float>(centre.y + ox * s + oy * c));
            if (i == steps) point = to;
            fillQuad(centre, previous, point, point, m, command.color, command.blend);
            previous = point;
        }
    };
    // At b from b1 round the far side to b0; at a from a0 round to a1.
    cap(b, b1, b0);
    cap(a, a0, a1);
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
    const Rect area(command.origin, command.size);
    const PixelTransform toFrame = designToFrame_ * toPixel(command.transform);
    const ShaderProgram* program = ownProgram(command);
    if (!program) {
        drawTexels(*view, command.textureRect, command.textureRotated, command.flippedX, command.flippedY, area, toFrame,
                   color, command.blend, command.grey);
        return;
    }
    if (!program->hasFragmentStage()) {
        static bool logged = false;
        if (!logged) log("SoftwareRenderer: a program without a CPU stage draws as a plain sprite");
        logged = true;
        drawTexels(*view, command.textureRect, command.textureRotated, command.flippedX, command.flippedY, area, toFrame,
                   color, command.blend, command.grey);
        return;
    }
    // The program's stage in place of texel times colour, once per covered pixel.
    const FragmentStage& fragment = program->getFragmentStage();
    FragmentInput input;
    input.vertexColor = Color4F(color);
    input.uniforms = &command.uniforms;
    input.sample = [view](const Vec2& at) { return sampleTexture(*view, at); };
    const PixelStage stage = [&](const PixelFragment& pixel) -> std::optional<Color4B> {
        input.texCoord = Vec2(pixel.u, pixel.v);
        const std::optional<Color4F> out = fragment(input);
        if (!out) return std::nullopt;
        return Color4B(toByte(out->r), toByte(out->g), toByte(out->b), toByte(out->a));
    };
    drawTexels(*view, command.textureRect, command.textureRotated, command.flippedX, command.flippedY, area, toFrame,
               color, command.blend, command.grey, &stage);
}

void SoftwareRenderer::drawTexels(const TextureView& view, const Rect& texels, bool rotated, bool flippedX,
                                  bool flippedY, const Rect& area, const PixelTransform& toFrame, const Color4B& color,
                                  const BlendFunc& blend, bool grey, const PixelStage* stage) {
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
    quad.fragment = stage;
    raster_.drawQuad(quad);
}

void SoftwareRenderer::drawText(const DrawCommand& command) {
    if (command.glyphs.empty() || !(command.fontSize > 0)) return;
    const PixelTransform m = designToFrame_ * toPixel(command.transform);
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (!(scale > 0)) return;
    FontFreeType* font = FontFreeType::create(command.fontPath, command.fontSize);
    if (!font) return;
    const float pixelSize = static_cast<float>(command.fontSize * scale);
    // Neither turned nor mirrored, one scale both ways: glyphs on whole pixels.
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0 && std::fabs(m.a + m.d) < 1e-9 * m.a;
    const BlendFunc blend = BlendFunc::alphaNonPremultiplied();
    const float outline = command.outlineSize > 0 ? static_cast<float>(command.outlineSize * scale) : 0.0f;

    auto pass = [&](float stroke, const Color4B& color, const Vec2& offset) {
        for (const TextGlyph& letter : command.glyphs) {
            // A letter the font lacks comes from the fallback font, as laid out.
            const std::string& letterFile = font->glyphFont(letter.codePoint)->getFontPath();
            const GlyphCache::Glyph* glyph = glyphs_.glyph(letterFile, pixelSize, stroke, letter.codePoint);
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
