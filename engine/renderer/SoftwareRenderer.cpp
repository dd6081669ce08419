/*
 * Draws lists of draw commands into a frame buffer on the CPU. process hashes every command,
 * compares the hashes with the last frame's, unites the boxes of what changed into one region and
 * redraws only that, skipping what opaque rectangles hide. drawList cuts the region into
 * horizontal bands, and each band walks the whole list with its own rasterizer, clip stack and
 * scissor. Bands write separate rows and otherwise read shared data, so texture and glyph lookups
 * have to be finished by prepare before the bands start. processRenderTarget draws into a texture
 * the same way, without the comparison.
 */
#include "engine/renderer/SoftwareRenderer.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/text/FontFreeType.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <type_traits>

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

// Writes four bytes a texel: an AI88 texel of grey 80 and alpha 200 becomes 80, 80, 80, 200.
// RGB888 and I8 get alpha 255, so textureView finds them opaque; a format not listed comes out
// transparent.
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
    // Comparing addresses is enough, as getBuiltin returns one object for each built-in. Null
    // sends the command down the plain path of texel times colour.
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
    // Texel centres lie at halves, hence the 0.5: in a texture 4 wide, 0.5 maps to 1.5, halfway
    // between texels 1 and 2. The clamp keeps the value from going negative, so the cast below
    // rounds down.
    const double x = std::clamp(static_cast<double>(at.x) * view.width - 0.5, 0.0, view.width - 1.0);
    const double y = std::clamp(static_cast<double>(at.y) * view.height - 0.5, 0.0, view.height - 1.0);
    const int i0 = static_cast<int>(x), j0 = static_cast<int>(y);
    // At the last column or row the neighbour is the texel itself, so nothing past the edge is
    // read.
    const int i1 = std::min(i0 + 1, view.width - 1), j1 = std::min(j0 + 1, view.height - 1);
    const double fx = x - i0, fy = y - j0;
    auto texel = [&](int i, int j, int k) {
        return view.pixels[(static_cast<size_t>(j) * static_cast<size_t>(view.width) + static_cast<size_t>(i)) * 4 +
                           static_cast<size_t>(k)];
    };
    float c[4];
    for (int k = 0; k < 4; ++k) {
        // Blends along x in the upper and lower row, then between the two rows along y.
        const double top = texel(i0, j0, k) * (1 - fx) + texel(i1, j0, k) * fx;
        const double bottom = texel(i0, j1, k) * (1 - fx) + texel(i1, j1, k) * fx;
        c[k] = static_cast<float>((top * (1 - fy) + bottom * fy) / 255.0);
    }
    return Color4F(c[0], c[1], c[2], c[3]);
}


// Enough threads for any machine the host runs on.
constexpr int kMostWorkers = 64;
// Bands thinner than this cost more in walking the commands than they share out.
constexpr int kLeastBandRows = 16;
// Several bands a thread, so that a thread the machine holds up delays little.
constexpr int kBandsPerWorker = 6;
// Smaller regions are drawn sooner than the threads wake up.
constexpr int64_t kLeastSharedPixels = 128 * 128;

// The host's choice of drawing threads; 0: the machine's.
std::atomic<int> chosenWorkers{0};

using PixelBox = SoftwareRenderer::PixelBox;

// The smallest box around both, which may hold pixels of neither. Empty boxes are left out because
// their corners would count: joining 10..20 with an empty box at 0 would give 0..20.
PixelBox unite(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return PixelBox{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not meet give crossed corners here; they are turned into the plain empty box so
// that later unions and areas are not misled.
PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    PixelBox out{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return out.empty() ? PixelBox() : out;
}

bool overlaps(const PixelBox& a, const PixelBox& b) { return !intersect(a, b).empty(); }

// The scissor in effect before `end`: the box of the last change (the whole
// frame when it lifted the scissor), the whole frame without one.
PixelBox scissorBefore(const std::vector<PixelBox>& boxes, const std::vector<bool>& scissors, size_t end,
                       const PixelBox& whole) {
    // Testing before decrementing lets the unsigned index run down to 0 without wrapping, and an
    // `end` of 0 skips the loop.
    for (size_t i = end; i-- > 0;)
        if (scissors[i]) return boxes[i];
    return whole;
}

// Compared exactly: the slightest change of the mapping can move every pixel, so the last frame is
// then of no use.
bool sameMap(const PixelTransform& a, const PixelTransform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// The frame points a shape reaches, as the whole pixels around them with a
// pixel to spare.
struct PointBounds {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;

    void add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            // Nothing is drawn from points that are not numbers; far ones clamp.
            if (std::isnan(x) || std::isnan(y)) return;
            // Infinite coordinates are pulled in to a value that still fits an int with a pixel to
            // spare.
            x = std::clamp(x, -1e8, 1e8);
            y = std::clamp(y, -1e8, 1e8);
        }
        // The first point sets all four sides; starting from the zeros would stretch the box to
        // the frame's corner.
        if (!any) {
            x0 = x1 = x;
            y0 = y1 = y;
            any = true;
            return;
        }
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    PixelBox box() const {
        if (!any) return PixelBox();
        // Points from 2.3 to 7.6 give the box 1 to 9. The clamp comes before the cast because
        // converting a double outside int's range is undefined.
        auto low = [](double v) { return static_cast<int>(std::floor(std::clamp(v, -1e8, 1e8))) - 1; };
        auto high = [](double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8, 1e8))) + 1; };
        return PixelBox{low(x0), low(y0), high(x1), high(y1)};
    }
};

// Overwrites the pixels without blending. The box has to lie inside the frame, since no bounds are
// checked here.
void fillBox(FrameBuffer& frame, const PixelBox& box, const Color4B& color) {
    const uint8_t value[4] = {color.r, color.g, color.b, color.a};
    for (int y = box.y0; y < box.y1; ++y) {
        uint8_t* row = frame.row(y);
        for (int x = box.x0; x < box.x1; ++x) std::memcpy(row + x * 4, value, 4);
    }
}

void clearStencilBox(FrameBuffer& frame, const PixelBox& box) {
    for (int y = box.y0; y < box.y1; ++y)
        std::memset(frame.stencilRow(y) + box.x0, 0, static_cast<size_t>(box.x1 - box.x0));
}

// A hash of what a command draws, eight bytes at a time over four lanes,
// so that long texts and glyph runs do not wait on one chain of multiplies.
class Signature {
public:
    template <typename T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value && sizeof(T) <= 8, "plain values only");
        // Starts at zero so that the bytes a short value leaves over are the same each time;
        // otherwise equal commands could hash differently.
        uint64_t word = 0;
        std::memcpy(&word, &value, sizeof(T));
        push(word);
    }
    // The tail is padded with zeros and the length is not hashed, so callers add the size first to
    // tell a short run from one that ends in zero bytes.
    void addBytes(const void* data, size_t size) {
        const char* bytes = static_cast<const char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            push(word);
        }
        if (i < size) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + i, size - i);
            push(word);
        }
    }
    // With the length in front, `ab` followed by `c` differs from `a` followed by `bc`.
    void add(const std::string& text) {
        add(text.size());
        addBytes(text.data(), text.size());
    }
    // Both coordinates go into one word by their bits, which costs one push in place of two. Zero
    // and minus zero therefore count as different, which causes at most a needless redraw.
    void add(const Vec2& v) {
        uint32_t x, y;
        std::memcpy(&x, &v.x, 4);
        std::memcpy(&y, &v.y, 4);
        push(static_cast<uint64_t>(x) | static_cast<uint64_t>(y) << 32);
    }
    void add(const Color4B& c) {
        const uint32_t packed = static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
                                static_cast<uint32_t>(c.b) << 16 | static_cast<uint32_t>(c.a) << 24;
        add(packed);
    }
    // Starts from the number of words and folds the lanes in one after the other, so both the
    // length and the lane a word went to affect the result.
    uint64_t value() const {
        uint64_t hash = count_;
        for (uint64_t lane : lanes_) hash = finish(hash ^ finish(lane));
        return hash;
    }

private:
    // Words go to the lanes in turn: words 0 to 3 to lanes 0 to 3, word 4 to lane 0 again. A
    // multiply carries low bits only upwards, so the shift brings the upper half back down.
    void push(uint64_t word) {
        uint64_t& lane = lanes_[count_++ & 3];
        lane = (lane ^ word) * 0x9E3779B97F4A7C15ull;
        lane ^= lane >> 32;
    }
    // Every bit of the lane reaches every bit of the result.
    static uint64_t finish(uint64_t h) {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 33);
    }
    uint64_t lanes_[4] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull};
    uint64_t count_ = 0;
};

// Padding in the struct would bring bytes without a fixed value into the hash.
static_assert(sizeof(TextGlyph) == sizeof(char32_t) + 2 * sizeof(float), "a glyph run is hashed as its bytes");

// A field that changes the picture has to be added here, because process leaves the pixels of
// commands with equal signatures alone. The blur of a shadow is left out, as it is not drawn.
uint64_t signatureOf(const DrawCommand& command) {
    Signature s;
    s.add(static_cast<int>(command.kind));
    s.add(command.stencilOnly), s.add(command.clipDepth);
    const AffineTransform& t = command.transform;
    s.add(t.a), s.add(t.b), s.add(t.c), s.add(t.d), s.add(t.tx), s.add(t.ty);
    s.add(command.origin), s.add(command.size.width), s.add(command.size.height);
    s.add(command.color);
    s.add(command.blend.src), s.add(command.blend.dst);
    switch (command.kind) {
    case DrawCommand::Kind::Quad:
        // The content id changes with every new content of the texture.
        s.add(command.texture ? command.texture->getContentId() : 0);
        s.add(command.textureRect.origin), s.add(command.textureRect.size.width), s.add(command.textureRect.size.height);
        s.add(command.textureRotated), s.add(command.flippedX), s.add(command.flippedY), s.add(command.grey);
        s.add(static_cast<const void*>(command.program.get()));
        for (const UniformValue& uniform : command.uniforms) {
            s.add(uniform.name);
            s.add(static_cast<int>(uniform.type));
            for (float v : uniform.values) s.add(v);
        }
        break;
    case DrawCommand::Kind::Polygon:
    case DrawCommand::Kind::Segment:
        s.add(command.vertices.size());
        for (const Vec2& v : command.vertices) s.add(v);
        s.add(command.borderColor), s.add(command.borderWidth), s.add(command.lineWidth), s.add(command.roundCaps);
        break;
    case DrawCommand::Kind::Text:
        s.add(command.fontPath), s.add(command.fontSize);
        s.add(command.glyphs.size());
        s.addBytes(command.glyphs.data(), command.glyphs.size() * sizeof(TextGlyph));
        s.add(command.outlineSize), s.add(command.outlineColor);
        s.add(command.shadow), s.add(command.shadowColor), s.add(command.shadowOffset);
        break;
    case DrawCommand::Kind::ClipBegin: s.add(command.alphaThreshold), s.add(command.inverted); break;
    case DrawCommand::Kind::Scissor: s.add(command.scissorEnabled); break;
    default: break;
    }
    return s.value();
}

}  // namespace

// The hook captures `this`, so the destructor has to remove it by the stored id before the object
// goes.
SoftwareRenderer::SoftwareRenderer() {
    purgeHook_ = Director::getInstance()->addPurgeCachedDataHook([this] { purgeCaches(); });
    setWorkers(defaultWorkers());
}

SoftwareRenderer::~SoftwareRenderer() { Director::getInstance()->removePurgeCachedDataHook(purgeHook_); }

// One core is left out, so 8 cores give 7 workers. hardware_concurrency may answer 0, which
// becomes -1 here and is clamped to one worker.
int SoftwareRenderer::defaultWorkers() {
    const int chosen = chosenWorkers.load();
    if (chosen > 0) return chosen;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores) - 1, 1, kMostWorkers);
}

// Zero or less goes back to the machine's number. Renderers read this in their constructor, so
// existing ones keep what they have.
void SoftwareRenderer::setDefaultWorkers(int workers) { chosenWorkers = workers > 0 ? std::min(workers, kMostWorkers) : 0; }

void SoftwareRenderer::setWorkers(int workers) {
    workers = std::clamp(workers, 1, kMostWorkers);
    // The test for empty bands lets the constructor's first call build them even if the number
    // already matches.
    if (workers == workers_ && !bands_.empty()) return;
    workers_ = workers;
    // The threads start with the first frame drawn on them.
    pool_.reset();
    // One Band for each worker: drawList picks the Band by the worker's slot, so the pool and this
    // vector have to change together.
    bands_ = std::vector<Band>(static_cast<size_t>(workers));
}

// Prepared entries point into the glyph and texture caches, so they are reset first. Signatures
// and boxes stay, so the next frame is still compared; a kept command that has to be drawn is then
// prepared from scratch.
void SoftwareRenderer::purgeCaches() {
    // The glyph pictures the last frame's commands kept go with them.
    for (Prepared& prepared : history_.prepared) prepared.reset();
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

// A second renderer with no history and partial redraw off draws the last commands from nothing.
// The member is moved explicitly, since returning a member would otherwise copy the buffer.
FrameBuffer SoftwareRenderer::drawnWhole(int workers) const {
    SoftwareRenderer other;
    other.setWorkers(workers);
    other.setPartialRedraw(false);
    other.setClearColor(clearColor_);
    other.process(lastFrameCommands());
    return std::move(other.frame_);
}

// Maps design points, with y up, to frame pixels, with y down, hence the negative `d` and the
// height in `ty`. In a frame 640 high with scale 2 and the viewport 40 above the bottom, y 0 lands
// at 600 and y 100 at 400.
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

// A true answer lets process skip filling in the clear colour, while a false one costs no more
// than that fill.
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
    // A turned or skewed quad is not accepted, which also allows each coordinate to be mapped on
    // its own with 0 for the other.
    if (m.b != 0 || m.c != 0) return false;
    const double x0 = m.applyX(command.origin.x, 0), x1 = m.applyX(command.origin.x + command.size.width, 0);
    const double y0 = m.applyY(0, command.origin.y), y1 = m.applyY(0, command.origin.y + command.size.height);
    // Judged by pixel centres, the first at 0.5 and the last at the size minus 0.5: in a frame 480
    // wide, edges at 0.4 and 479.6 still cover every column.
    return std::min(x0, x1) <= 0.5 && std::max(x0, x1) > frame_.width() - 0.5 && std::min(y0, y1) <= 0.5 &&
           std::max(y0, y1) > frame_.height() - 0.5;
}

// The steps depend on each other: signatures before the comparison, the comparison before the
// region, prepared commands before drawing, and the history last, once nothing needs the previous
// one.
void SoftwareRenderer::process(const std::vector<DrawCommand>& commands) {
    // Counted first, so that textures looked up in this call carry this frame's number, and
    // counted also when nothing is drawn, so that unused textures still age.
    ++frameNumber_;
    if (!drawsFrames_) {
        // The frame no longer shows the commands the next one is compared with.
        history_.valid = false;
        lastRedrawn_ = PixelBox();
        lastPixelsWritten_ = 0;
        dropStaleTextures();
        return;
    }
    int width = 0, height = 0;
    designToFrame_ = frameMapping(width, height);
    const bool resized = frame_.width() != width || frame_.height() != height;
    if (resized) frame_.resize(width, height);
    const PixelBox whole{0, 0, frame_.width(), frame_.height()};

    // Render-target groups were drawn as they ended. The list, and the
    // vectors below, keep their storage from frame to frame.
    DrawList& list = frameList_;
    // The list holds pointers into the caller's vector, good for this call only; the next call
    // clears them before use.
    list.commands.clear();
    for (const DrawCommand& command : commands)
        if (!command.renderTarget && command.kind != DrawCommand::Kind::TargetBegin &&
            command.kind != DrawCommand::Kind::TargetEnd)
            list.commands.push_back(&command);
    const size_t count = list.commands.size();
    list.prepared.resize(count);
    // The entries come back from the history by the swap at the end and still hold an older
    // frame's results.
    for (Prepared& prepared : list.prepared) prepared.reset();
    std::vector<uint64_t>& signatures = signatures_;
    signatures.resize(count);
    for (size_t i = 0; i < count; ++i) signatures[i] = signatureOf(*list.commands[i]);

    // A new size, mapping or clear colour can change pixels that no command's signature accounts
    // for, so the whole frame is drawn then.
    const bool comparable = partialRedraw_ && history_.valid && !resized && history_.width == width &&
                            history_.height == height && sameMap(history_.map, designToFrame_) &&
                            history_.clearColor == clearColor_;
    std::vector<PixelBox>& boxes = boxes_;
    boxes.assign(count, PixelBox());
    PixelBox region;
    if (!comparable) {
        region = whole;
        for (size_t i = 0; i < count; ++i) {
            prepare(list, i, designToFrame_, whole);
            boxes[i] = list.prepared[i].box;
        }
    } else {
        const std::vector<uint64_t>& before = history_.signatures;
        const size_t was = before.size();
        // The same commands at the start and at the end are kept; what lies
        // between differs, before and now.
        size_t head = 0;
        while (head < was && head < count && before[head] == signatures[head]) ++head;
        // Measured against what the head left over, so that no command is counted in both. From A
        // B C D to A X C D the head is 1 and the tail 2, and only index 1 is looked at.
        size_t tail = 0;
        while (tail < was - head && tail < count - head && before[was - 1 - tail] == signatures[count - 1 - tail]) ++tail;
        // A command kept keeps what was made ready for it.
        auto keep = [&](size_t now, size_t before) {
            // takeFrom empties the history entry it takes from, so an entry can be kept once; the
            // head, the tail and the places between never share one.
            boxes[now] = history_.boxes[before];
            list.prepared[now].takeFrom(history_.prepared[before]);
        };
        for (size_t i = 0; i < head; ++i) keep(i, i);
        for (size_t i = 0; i < tail; ++i) keep(count - 1 - i, was - 1 - i);
        auto changed = [&](size_t index) {
            // Prepared before its box is read, because the box comes out of preparing.
            prepare(list, index, designToFrame_, whole);
            boxes[index] = list.prepared[index].box;
            region = unite(region, boxes[index]);
        };
        if (was - tail == count - tail) {
            // As many commands: each compared with the one in its place.
            for (size_t i = head; i < count - tail; ++i) {
                if (before[i] == signatures[i]) {
                    keep(i, i);
                    continue;
                }
                // The old place has to be repaired as well as the new one drawn: a rectangle that
                // moved from columns 10..20 to 40..50 redraws 10..50.
                region = unite(region, history_.boxes[i]);
                changed(i);
            }
        } else {
            // With commands added or removed, places no longer correspond, so the boxes of
            // everything between head and tail count, old and new.
            bool scissors = false;
            for (size_t i = head; i < was - tail; ++i) {
                region = unite(region, history_.boxes[i]);
                scissors = scissors || history_.scissors[i];
            }
            for (size_t i = head; i < count - tail; ++i) {
                changed(i);
                scissors = scissors || list.commands[i]->kind == DrawCommand::Kind::Scissor;
            }
            // The kept commands after them may meet another scissor than before.
            if (scissors) {
                // The commands of the tail may now show in, or vanish from, the areas of the
                // scissor they had and the scissor they get, so both areas are drawn again.
                region = unite(region, scissorBefore(history_.boxes, history_.scissors, was - tail, whole));
                std::vector<bool> now(count);
                for (size_t i = 0; i < count; ++i) now[i] = list.commands[i]->kind == DrawCommand::Kind::Scissor;
                region = unite(region, scissorBefore(boxes, now, count - tail, whole));
            }
        }
        region = intersect(region, whole);
        // Only what touches the region is drawn again.
        if (!region.empty())
            for (size_t i = 0; i < count; ++i)
                if (!list.prepared[i].ready && overlaps(boxes[i], region)) prepare(list, i, designToFrame_, whole);
    }

    // When nothing changed the region is empty; the frame keeps its pixels and both figures say
    // that nothing was drawn.
    lastRedrawn_ = region;
    lastPixelsWritten_ = 0;
    if (!region.empty()) {
        // Only the very first command drawn to the frame may stand in for clearing, and only if it
        // is a quad. A scissor or clip in front of it leaves `first` null, as it could cut the
        // picture short.
        const DrawCommand* first = nullptr;
        for (const DrawCommand& command : commands)
            if (!command.renderTarget) {
                first = command.kind == DrawCommand::Kind::Quad ? &command : nullptr;
                break;
            }
        // A first picture that hides the whole frame makes the clearing moot.
        const bool clear = !first || !coversFrame(*first);
        // The stencil only needs clearing after a frame that wrote it.
        if (stencilWritten_ || resized || region.area() < whole.area()) clearStencilBox(frame_, region);
        stencilWritten_ = false;
        // Custom commands are handed over here in list order, on the calling thread, before any
        // band starts; drawBand passes over them.
        for (const DrawCommand* command : list.commands)
            if (command->kind == DrawCommand::Kind::Custom && !command->stencilOnly) drawCustom(*command);
        // Covers are looked for only when part of the last frame is reused; a full drawing goes
        // straight through the list.
        if (comparable) {
            redraw(list, region, clear);
        } else {
            if (clear) {
                fillBox(frame_, region, clearColor_);
                lastPixelsWritten_ += static_cast<uint64_t>(region.area());
            }
            drawList(frame_, designToFrame_, list, region);
        }
    }

    history_.valid = true;
    history_.width = width;
    history_.height = height;
    history_.map = designToFrame_;
    history_.clearColor = clearColor_;
    // Swapping keeps both sets of storage in use: the older vectors come back as scratch space for
    // the next frame.
    history_.signatures.swap(signatures);
    history_.boxes.swap(boxes);
    history_.prepared.swap(list.prepared);
    history_.scissors.assign(count, false);
    // Read from the command pointers, which the swaps above leave alone.
    for (size_t i = 0; i < count; ++i) history_.scissors[i] = list.commands[i]->kind == DrawCommand::Kind::Scissor;

    dropStaleTextures();
}

// A texture last looked up in frame 100 goes in frame 701, the first in which the difference is
// above 600.
void SoftwareRenderer::dropStaleTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frameNumber_ - it->second.lastFrame > kTextureKeepFrames)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void SoftwareRenderer::Prepared::reset() {
    ready = false;
    kept = false;
    box = PixelBox();
    view = nullptr;
    pixelSize = 0;
    upright = false;
    // Clearing the vectors keeps their storage, so a slot reused for another text need not
    // allocate again.
    stroked.clear();
    plain.clear();
}

// An entry kept but never made ready is as good a source as a ready one: its box and glyphs are
// still right, it was just outside the region. `ready` stays false and the texture view is left
// behind, so prepare still runs and looks the texture up again.
void SoftwareRenderer::Prepared::takeFrom(Prepared& before) {
    if (!before.ready && !before.kept) return;
    kept = true;
    box = before.box;
    pixelSize = before.pixelSize;
    upright = before.upright;
    stroked.swap(before.stroked);
    plain.swap(before.plain);
}

// Does as little as the entry needs: nothing if ready, only the texture lookup if kept, everything
// otherwise. It changes the caches, so it has to run before the bands are handed to the threads.
void SoftwareRenderer::prepare(DrawList& list, size_t index, const PixelTransform& map, const PixelBox& target) {
    Prepared& prepared = list.prepared[index];
    if (prepared.ready) return;
    const DrawCommand& command = *list.commands[index];
    // The texture is looked up each frame, so that it counts as used.
    if (command.kind == DrawCommand::Kind::Quad) prepared.view = textureView(command.texture);
    if (!prepared.kept) {
        // Text comes first because boxOf measures the glyph pictures found here.
        if (command.kind == DrawCommand::Kind::Text) prepareText(command, prepared, map);
        prepared.box = intersect(boxOf(command, prepared, map, target), target);
    }
    prepared.ready = true;
}

void SoftwareRenderer::prepareText(const DrawCommand& command, Prepared& prepared, const PixelTransform& map) {
    // Written as a negated comparison so that a size that is not a number is refused too.
    if (command.glyphs.empty() || !(command.fontSize > 0)) return;
    const PixelTransform m = map * toPixel(command.transform);
    // The square root of the area factor: 2 for a doubling both ways, and also 2 for 1 across and
    // 4 up. A 24 point font at scale 2 gets glyph pictures 48 pixels in size. A transform that
    // flattens the text gives 0 and leaves it without glyphs.
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (!(scale > 0)) return;
    FontFreeType* font = FontFreeType::create(command.fontPath, command.fontSize);
    if (!font) return;
    const float pixelSize = static_cast<float>(command.fontSize * scale);
    // Neither turned nor mirrored, one scale both ways: glyphs on whole pixels.
    prepared.upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0 && std::fabs(m.a + m.d) < 1e-9 * m.a;
    prepared.pixelSize = pixelSize;
    const float outline = command.outlineSize > 0 ? static_cast<float>(command.outlineSize * scale) : 0.0f;
    if (command.shadow && command.shadowBlur > 0) {
        // The exchange lets one thread log, once for the process.
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) engine::log("SoftwareRenderer: shadow blur %d drawn as 0", command.shadowBlur);
    }
    // A shadow without an outline still needs this list, as the shadow is drawn from it; its
    // entries then repeat the plain pictures.
    const bool stroked = command.shadow || outline > 0;
    prepared.plain.reserve(command.glyphs.size());
    for (const TextGlyph& letter : command.glyphs) {
        // A letter the font lacks comes from the fallback font, as laid out.
        const std::string& file = font->glyphFont(letter.codePoint)->getFontPath();
        // One entry is added for each letter, even a null one, so that the index of a picture
        // stays the index of its letter.
        prepared.plain.push_back(glyphs_.glyph(file, pixelSize, 0, letter.codePoint));
        if (stroked)
            prepared.stroked.push_back(outline > 0 ? glyphs_.glyph(file, pixelSize, outline, letter.codePoint)
                                                   : prepared.plain.back());
    }
}

// The box may be larger than what gets drawn, but not smaller: drawBand skips a command in bands
// its box does not touch, and process repairs no more than the box when the command changes.
SoftwareRenderer::PixelBox SoftwareRenderer::boxOf(const DrawCommand& command, const Prepared& prepared,
                                                   const PixelTransform& map, const PixelBox& target) const {
    const PixelTransform m = map * toPixel(command.transform);
    PointBounds bounds;
    // The node-space rectangle around each point, `reach` out.
    auto addPoints = [&](const std::vector<Vec2>& points, double reach) {
        for (const Vec2& p : points)
            for (int corner = 0; corner < 4; ++corner) {
                // Bit 0 of `corner` picks the side in x and bit 1 the side in y. All four corners
                // are mapped, because under a turn any of them can be the outermost.
                const double x = p.x + (corner & 1 ? reach : -reach), y = p.y + (corner & 2 ? reach : -reach);
                bounds.add(m.applyX(x, y), m.applyY(x, y));
            }
    };
    switch (command.kind) {
    case DrawCommand::Kind::Rect:
    case DrawCommand::Kind::Quad: {
        // Along the axes the pixels are known exactly, as the rasterizer finds them.
        const PixelBox exact = rectanglePixels(command, m);
        // The exact box is empty for a turned rectangle and for one that holds no pixel centre;
        // the bounds of the corners serve instead.
        if (!exact.empty()) return exact;
        addPoints({command.origin, Vec2(command.origin.x + command.size.width, command.origin.y + command.size.height),
                   Vec2(command.origin.x, command.origin.y + command.size.height),
                   Vec2(command.origin.x + command.size.width, command.origin.y)},
                  0);
        break;
    }
    case DrawCommand::Kind::Polygon:
        // A border reaches half its width from its edges and its corners are cut flat, so squares
        // of that reach around the points contain it.
        addPoints(command.vertices, command.borderWidth > 0 ? command.borderWidth / 2.0 : 0);
        break;
    // Half the line width covers the round ends as well as the band.
    case DrawCommand::Kind::Segment: addPoints(command.vertices, command.lineWidth / 2.0); break;
    case DrawCommand::Kind::Text: {
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        auto pass = [&](const std::vector<const GlyphCache::Glyph*>& pictures, const Vec2& offset) {
            // Bounded by both lengths: the stroked list is empty for text with neither outline nor
            // shadow, and both are empty when preparing gave up.
            for (size_t i = 0; i < pictures.size() && i < command.glyphs.size(); ++i) {
                const GlyphCache::Glyph* glyph = pictures[i];
                if (!glyph) continue;
                const double penX = static_cast<double>(command.glyphs[i].pen.x) + offset.x;
                const double penY = static_cast<double>(command.glyphs[i].pen.y) + offset.y;
                const int gw = glyph->view.width, gh = glyph->view.height;
                if (prepared.upright) {
                    // Rounded exactly as in drawText, so that the box and the drawn letter agree
                    // to the pixel.
                    const double x0 = static_cast<double>(roundHalfAway(m.applyX(penX, penY))) + glyph->left;
                    const double y0 = static_cast<double>(roundHalfAway(m.applyY(penX, penY))) - glyph->top;
                    bounds.add(x0, y0);
                    bounds.add(x0 + gw, y0 + gh);
                } else {
                    // Glyph measures are in pixels and are divided by the scale to get node units:
                    // 6 pixels at scale 2 are 3 units.
                    const double left = penX + glyph->left / scale, bottom = penY + (glyph->top - gh) / scale;
                    const double right = left + gw / scale, top = bottom + gh / scale;
                    for (double x : {left, right})
                        for (double y : {bottom, top}) bounds.add(m.applyX(x, y), m.applyY(x, y));
                }
            }
        };
        if (command.shadow) pass(prepared.stroked, command.shadowOffset);
        pass(prepared.stroked, Vec2());
        pass(prepared.plain, Vec2());
        break;
    }
    case DrawCommand::Kind::Scissor: {
        // Lifting a scissor can bring out anything after it, anywhere in the target.
        if (!command.scissorEnabled) return target;
        return scissorBox(command, map);
    }
    // Clips change the stencil wherever the clips around them pass.
    case DrawCommand::Kind::ClipBegin:
    case DrawCommand::Kind::ClipEnd: return target;
    default: return PixelBox();
    }
    return bounds.box();
}

// Draws the region in at most five pieces. At depth 0 it finds the covers and, if one hides a good
// part, draws the strips around that part at depth 1, where nothing is split again.
void SoftwareRenderer::redraw(const DrawList& list, const PixelBox& region, bool clear, int depth) {
    if (region.empty()) return;
    if (depth == 0) findCovers(list);
    const Covers covers = coversOf(region);
    // Each part walks the commands again: worth it when much is hidden.
    if (covers.part.box.empty() || depth > 0) {
        // Under a command that hides it all, only that one and what follows show.
        if (covers.all == 0 && clear) {
            fillBox(frame_, region, clearColor_);
            lastPixelsWritten_ += static_cast<uint64_t>(region.area());
        }
        // `covers.all` is the covering command's index plus one, so that 0 can mean none. Commands
        // before that index are not drawn, and the region needs no clearing.
        drawList(frame_, designToFrame_, list, region, covers.all == 0 ? 0 : covers.all - 1);
        return;
    }
    // Around the part hidden, the rest is drawn as a region of its own.
    const PixelBox& r = region;
    const PixelBox& k = covers.part.box;
    // Above, below, left and right of the hidden part, without overlap. With a region of 0..100
    // both ways and a part of 20..80, that is rows 0..20 and 80..100 in full, then rows 20..80 in
    // columns 0..20 and 80..100. Empty strips return at once.
    redraw(list, PixelBox{r.x0, r.y0, r.x1, k.y0}, clear, depth + 1);
    redraw(list, PixelBox{r.x0, k.y1, r.x1, r.y1}, clear, depth + 1);
    redraw(list, PixelBox{r.x0, k.y0, k.x0, k.y1}, clear, depth + 1);
    redraw(list, PixelBox{k.x1, k.y0, r.x1, k.y1}, clear, depth + 1);
    // The part itself starts at the command that hides it and is not cleared, since that command
    // replaces each of its pixels.
    drawList(frame_, designToFrame_, list, k, covers.part.index);
}

// Notes the pixels that each opaque rectangle hides, in list order, which coversOf relies on.
// Clips and scissors are followed without drawing.
void SoftwareRenderer::findCovers(const DrawList& list) {
    covers_.clear();
    // Clips and scissors as the bands meet them.
    size_t clips = 0;
    bool scissored = false;
    PixelBox scissor;
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& command = *list.commands[i];
        switch (command.kind) {
        case DrawCommand::Kind::ClipBegin: ++clips; continue;
        // An end without a beginning is ignored, as endClip does, so the unsigned count cannot
        // wrap.
        case DrawCommand::Kind::ClipEnd: clips -= clips > 0 ? 1 : 0; continue;
        case DrawCommand::Kind::Scissor:
            scissored = command.scissorEnabled;
            if (scissored) scissor = scissorBox(command, designToFrame_);
            continue;
        default: break;
        }
        // Inside a clip the stencil decides what shows.
        const Prepared& prepared = list.prepared[i];
        // A command that was not made ready lies outside the region and hides nothing there.
        if (clips > 0 || command.stencilOnly || !prepared.ready) continue;
        PixelBox hidden = hiddenBy(command, prepared);
        if (scissored) hidden = intersect(hidden, scissor);
        if (!hidden.empty()) covers_.push_back(Cover{i, hidden});
    }
}

// Later covers lie on top, so the last fitting one wins. One that hides the whole region also
// cancels the partial ones before it, which are now hidden themselves.
SoftwareRenderer::Covers SoftwareRenderer::coversOf(const PixelBox& region) const {
    Covers covers;
    for (const Cover& cover : covers_) {
        const PixelBox hidden = intersect(cover.box, region);
        // The intersection lies inside the region, so equal areas mean equal boxes.
        if (hidden.area() == region.area()) {
            covers.all = cover.index + 1;
            covers.part = Cover();
        } else if (!hidden.empty() && hidden.area() * 4 >= region.area()) {
            covers.part = Cover{cover.index, hidden};
        }
    }
    return covers;
}

// Names only pixels the command is sure to replace. Naming one too many would leave stale pixels,
// because what lies below is not drawn there; an empty answer only costs time.
SoftwareRenderer::PixelBox SoftwareRenderer::hiddenBy(const DrawCommand& command, const Prepared& prepared) const {
    if (command.kind != DrawCommand::Kind::Rect && command.kind != DrawCommand::Kind::Quad) return PixelBox();
    // Opaque, and blended so that an opaque source replaces the pixel.
    if (command.color.a != 255) return PixelBox();
    if (command.blend != BlendFunc::alphaNonPremultiplied() && command.blend != BlendFunc::alphaPremultiplied() &&
        command.blend != BlendFunc::disable())
        return PixelBox();
    if (!(command.size.width > 0 && command.size.height > 0)) return PixelBox();
    if (command.kind == DrawCommand::Kind::Quad) {
        // Turned sheet frames and programs' stages take other ways through the rasterizer.
        if (!command.texture || !prepared.view || !prepared.view->opaque || command.textureRotated || ownProgram(command))
            return PixelBox();
        const Rect& texels = command.textureRect;
        if (!(texels.size.width > 0 && texels.size.height > 0)) return PixelBox();
        // The same limit as in drawTexels, which draws nothing beyond it; a quad that is not drawn
        // must not count as hiding anything.
        for (float v : {texels.origin.x, texels.origin.y, texels.size.width, texels.size.height})
            if (!(std::fabs(v) < (1 << 24))) return PixelBox();
    }
    return rectanglePixels(command, designToFrame_ * toPixel(command.transform));
}

// Goes through the rasterizer's own corner setup and pixel rule, so the answer does not rest on a
// second way of rounding. An empty box means either a turned map or no pixels, and callers treat
// both alike.
SoftwareRenderer::PixelBox SoftwareRenderer::rectanglePixels(const DrawCommand& command, const PixelTransform& toFrame) {
    // Only a map without turns keeps the edges along the axes.
    if (toFrame.b != 0 || toFrame.c != 0) return PixelBox();
    RasterQuad quad;
    Rasterizer::setCorners(quad, toFrame, command.origin, command.size);
    PixelBox box;
    if (!Rasterizer::rectanglePixels(quad, box.x0, box.y0, box.x1, box.y1)) return PixelBox();
    return box.empty() ? PixelBox() : box;
}

// Every command that may show in the region has to be prepared by now, as the bands only read.
// Drawing begins at index `from`; earlier commands count only for their clips and scissors.
void SoftwareRenderer::drawList(FrameBuffer& target, const PixelTransform& map, const DrawList& list,
                                const PixelBox& region, size_t from) {
    const int height = region.y1 - region.y0;
    if (height <= 0) return;
    int rows = bandRows_;
    // Rows are shared out so that each worker gets about six bands: 4 workers and a height of 960
    // make 24 bands of 40 rows. One worker, or a small region, gets a single band. A band height
    // set beforehand goes before this.
    if (rows == 0)
        rows = workers_ > 1 && region.area() >= kLeastSharedPixels
                   ? std::max(kLeastBandRows, (height + workers_ * kBandsPerWorker - 1) / (workers_ * kBandsPerWorker))
                   : height;
    const int bands = (height + rows - 1) / rows;
    // `index` picks the rows and `slot` the Band with the drawing state. The last band is cut to
    // the region when the rows do not divide evenly.
    auto job = [&](int index, int slot) {
        Band& band = bands_[static_cast<size_t>(slot)];
        band.rows = PixelBox{region.x0, region.y0 + index * rows, region.x1, std::min(region.y1, region.y0 + (index + 1) * rows)};
        band.map = &map;
        band.raster.setTarget(&target);
        drawBand(band, list, from);
    };
    // Made only when there is something to share; once it exists, later lists of a single band go
    // through it too.
    if (workers_ > 1 && bands > 1 && !pool_) pool_ = std::make_unique<WorkerPool>(workers_);
    if (pool_)
        pool_->run(bands, job);
    else
        for (int index = 0; index < bands; ++index) job(index, 0);
    // Gathered after the run, because the workers count in their own rasterizers and not in shared
    // members. The target is let go since a render target's buffer is a local that ends with its
    // call.
    for (Band& band : bands_) {
        if (band.raster.takeStencilWritten()) stencilWritten_ = true;
        lastPixelsWritten_ += band.raster.takePixelsWritten();
        band.raster.setTarget(nullptr);
    }
}

// A Band is used again for other rows and other lists, so scissor, limit, stencil state and clips
// start afresh here.
void SoftwareRenderer::drawBand(Band& band, const DrawList& list, size_t from) {
    band.raster.disableScissor();
    band.raster.setLimit(band.rows.x0, band.rows.y0, band.rows.x1, band.rows.y1);
    band.raster.setStencil(StencilState());
    band.clips.clear();
    // Walks from the first command even when drawing starts later, because clips and scissors
    // opened before `from` still shape what follows.
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& command = *list.commands[i];
        switch (command.kind) {
        case DrawCommand::Kind::ClipBegin: beginClip(band, command); continue;
        case DrawCommand::Kind::ClipEnd: endClip(band); continue;
        case DrawCommand::Kind::Scissor: setScissor(band, command); continue;
        case DrawCommand::Kind::TargetBegin:
        case DrawCommand::Kind::TargetEnd:
        case DrawCommand::Kind::Custom: continue;
        default: break;
        }
        const Prepared& prepared = list.prepared[i];
        // Clips and scissors were handled above, so skipping here cannot lose a change of state.
        if (i < from || !prepared.ready || !overlaps(prepared.box, band.rows)) continue;
        applyStencil(band, command);
        switch (command.kind) {
        case DrawCommand::Kind::Rect: drawRect(band, command); break;
        case DrawCommand::Kind::Quad: drawQuad(band, command, prepared); break;
        case DrawCommand::Kind::Text: drawText(band, command, prepared); break;
        case DrawCommand::Kind::Polygon: drawPolygon(band, command); break;
        case DrawCommand::Kind::Segment: drawSegment(band, command); break;
        default: break;
        }
    }
    // Clips left open by a broken stream leave no counts for the next one.
    while (!band.clips.empty()) endClip(band);
    band.raster.setStencil(StencilState());
}

// A stencil value counts the clips a pixel is inside. With one clip open, its shape passes where
// the count is 0 and raises it to 1, and the content draws where it is 1; a second clip goes from
// 1 to 2. An inverted clip starts with its pixels already raised by beginClip, and its shape
// lowers them again.
void SoftwareRenderer::applyStencil(Band& band, const DrawCommand& command) {
    StencilState state;
    const std::vector<OpenClip>& clips = band.clips;
    if (clips.size() > 255) {
        // Clips deeper than the stencil counts: their stencils shape nothing.
        state.enabled = true;
        // Contents are tested against 255, the deepest count there is, so they show where the
        // innermost counted clip shows them.
        state.compare = command.stencilOnly ? StencilState::Compare::Never : StencilState::Compare::Equal;
        state.reference = 255;
        state.colorWrite = !command.stencilOnly;
    } else if (!clips.empty()) {
        const auto level = static_cast<uint8_t>(clips.size());
        const OpenClip& clip = clips.back();
        state.enabled = true;
        state.compare = StencilState::Compare::Equal;
        if (command.stencilOnly) {
            // Inside the outer clips: counted in (or, inverted, out again).
            state.reference = clip.inverted ? level : static_cast<uint8_t>(level - 1);
            state.passOp = clip.inverted ? StencilState::Op::Decrement : StencilState::Op::Increment;
            state.alphaThreshold = clip.alphaThreshold;
            // The shape only counts; its colours must not reach the frame.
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
    band.raster.setStencil(state);
}

// The band's part of the target, where the clips' counts change.
SoftwareRenderer::PixelBox SoftwareRenderer::stencilArea(const Band& band) {
    const FrameBuffer* target = band.raster.target();
    if (!target || target->empty()) return PixelBox();
    return intersect(band.rows, PixelBox{0, 0, target->width(), target->height()});
}

void SoftwareRenderer::beginClip(Band& band, const DrawCommand& command) {
    // Pushed even beyond the depth the stencil can count, so that each end still finds its own
    // beginning.
    band.clips.push_back(OpenClip{command.alphaThreshold, command.inverted});
    if (band.clips.size() > 255) {
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) log("SoftwareRenderer: more than 255 nested clips; the deeper ones do not clip");
        return;
    }
    const PixelBox area = stencilArea(band);
    if (!command.inverted || area.empty()) return;
    // Inverted: everything inside the outer clips passes until the stencil
    // takes its shape out again.
    FrameBuffer* target = band.raster.target();
    // Only pixels that all outer clips let through hold this count; raising others would let
    // contents out of those clips.
    const auto outer = static_cast<uint8_t>(band.clips.size() - 1);
    for (int y = area.y0; y < area.y1; ++y) {
        uint8_t* s = target->stencilRow(y);
        for (int x = area.x0; x < area.x1; ++x) s[x] = s[x] == outer ? static_cast<uint8_t>(outer + 1) : s[x];
    }
}

// Takes the clip's pixels back to the count of the clips around it, so at depth 2 each 2 becomes
// 1. This serves plain and inverted clips alike, and the next clip at that depth starts clean.
void SoftwareRenderer::endClip(Band& band) {
    if (band.clips.empty()) return;
    // Taken before the pop, as this clip's own level is needed below.
    const size_t depth = band.clips.size();
    band.clips.pop_back();
    const PixelBox area = stencilArea(band);
    // Clips this deep changed no counts when they began, so there is nothing to take back.
    if (depth > 255 || area.empty()) return;
    FrameBuffer* target = band.raster.target();
    const auto level = static_cast<uint8_t>(depth);
    for (int y = area.y0; y < area.y1; ++y) {
        uint8_t* s = target->stencilRow(y);
        for (int x = area.x0; x < area.x1; ++x) s[x] = s[x] == level ? static_cast<uint8_t>(level - 1) : s[x];
    }
}

// Two opposite corners are mapped and then sorted, because the map turns y over and the first
// corner may end up below the second. The result is not cut to the frame.
SoftwareRenderer::PixelBox SoftwareRenderer::scissorBox(const DrawCommand& command, const PixelTransform& m) {
    const double xa = m.applyX(command.origin.x, command.origin.y);
    const double xb = m.applyX(command.origin.x + command.size.width, command.origin.y + command.size.height);
    const double ya = m.applyY(command.origin.x, command.origin.y);
    const double yb = m.applyY(command.origin.x + command.size.width, command.origin.y + command.size.height);
    // The pixels whose centres lie inside, as for any shape.
    auto edge = [](double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8, 1e8) - 0.5)); };
    // An edge at 10.4 gives pixel 10, whose centre 10.5 lies beyond it, while 10.6 gives 11. The
    // upper edges follow the same rule and are exclusive, so boxes that share an edge share no
    // pixels.
    const int x0 = edge(std::min(xa, xb)), x1 = edge(std::max(xa, xb));
    const int y0 = edge(std::min(ya, yb)), y1 = edge(std::max(ya, yb));
    return PixelBox{x0, y0, std::max(x0, x1), std::max(y0, y1)};
}

void SoftwareRenderer::setScissor(Band& band, const DrawCommand& command) {
    if (!command.scissorEnabled) {
        band.raster.disableScissor();
        return;
    }
    const PixelBox box = scissorBox(command, *band.map);
    band.raster.setScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

// Draws into a buffer of its own and then hands the pixels to the texture. It uses a local list
// and leaves the history alone, so the next frame is still compared with the last frame and not
// with this target.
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
        // Without clearing, the drawing goes on top of what the texture holds, brought in with the
        // rows turned over: the buffer's row 0 is the last stored row.
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.row(y), stored.data() + static_cast<size_t>(height - 1 - y) * rowBytes, rowBytes);
    }
    pixels.clearStencil(0);

    // World points are the target's texels, (0, 0) at its bottom-left.
    PixelTransform map;
    // A point at y 0 goes to the buffer's lower edge and one at y `height` to its upper edge.
    map.d = -1;
    map.ty = height;
    const PixelBox whole{0, 0, width, height};
    DrawList list;
    for (const DrawCommand& command : commands)
        if (command.kind != DrawCommand::Kind::TargetBegin && command.kind != DrawCommand::Kind::TargetEnd)
            list.commands.push_back(&command);
    list.prepared.resize(list.commands.size());
    for (size_t i = 0; i < list.commands.size(); ++i) prepare(list, i, map, whole);
    for (const DrawCommand* command : list.commands)
        if (command->kind == DrawCommand::Kind::Custom && !command->stencilOnly) drawCustom(*command);
    // drawList adds to this figure, which is about the frame, so the value from before is put back
    // afterwards.
    const uint64_t framePixels = lastPixelsWritten_;
    drawList(pixels, map, list, whole);
    lastPixelsWritten_ = framePixels;

    std::vector<unsigned char> rows(rowBytes * static_cast<size_t>(height));
    // Turned over once more, back to the texture's order of rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + static_cast<size_t>(height - 1 - y) * rowBytes, pixels.row(y), rowBytes);
    target->initWithData(rows.data(), static_cast<ssize_t>(rows.size()), PixelFormat::RGBA8888, width, height,
                         target->hasPremultipliedAlpha());
}

// Leaves no pixels: a custom command passes through here without effect.
void SoftwareRenderer::drawCustom(const DrawCommand&) {}

// Entries are found by content id, so changed content gets an entry of its own. RGBA8888 texels
// are not copied; the view points at the texture's own data and is filled in again on each call,
// and the texture has to stay alive while the view is drawn from.
const TextureView* SoftwareRenderer::textureView(const Texture2D* texture) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return nullptr;
    CachedTexture& cached = textures_[texture->getContentId()];
    // A new entry starts with frame 0, which marks it as not yet converted or checked; the stamp
    // on the next line would hide that, hence the order.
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
        // Looks through the texels once per content and stops at the first that is not fully
        // opaque. hiddenBy and coversFrame build on the answer.
        for (size_t i = 0; i < count && opaque; ++i) opaque = pixels[i * 4 + 3] == 255;
        cached.opaque = opaque;
    }
    cached.view.pixels = pixels;
    cached.view.width = texture->getPixelsWide();
    cached.view.height = texture->getPixelsHigh();
    cached.view.opaque = cached.opaque;
    return &cached.view;
}


void SoftwareRenderer::drawRect(Band& band, const DrawCommand& command) {
    if (!(command.size.width > 0 && command.size.height > 0)) return;
    const PixelTransform m = (*band.map) * toPixel(command.transform);
    RasterQuad quad;
    Rasterizer::setCorners(quad, m, command.origin, command.size);
    quad.color = command.color;
    quad.blend = command.blend;
    band.raster.drawQuad(quad);
}

// A triangle is passed by giving its last corner twice, as the polygon, its corners and the round
// ends do.
void SoftwareRenderer::fillQuad(Band& band, const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
                                const PixelTransform& toFrame, const Color4B& color, const BlendFunc& blend) {
    RasterQuad quad;
    const Vec2* corners[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = toFrame.applyX(corners[i]->x, corners[i]->y);
        quad.y[i] = toFrame.applyY(corners[i]->x, corners[i]->y);
    }
    quad.color = color;
    quad.blend = blend;
    band.raster.drawQuad(quad);
}

void SoftwareRenderer::drawPolygon(Band& band, const DrawCommand& command) {
    const std::vector<Vec2>& points = command.vertices;
    const size_t count = points.size();
    if (count < 3) return;
    const PixelTransform m = (*band.map) * toPixel(command.transform);
    // A fan from the first point: four points give the triangles 0-1-2 and 0-2-3.
    if (command.color.a > 0)
        for (size_t i = 1; i + 1 < count; ++i)
            fillQuad(band, points[0], points[i], points[i + 1], points[i + 1], m, command.color, command.blend);
    if (!(command.borderWidth > 0) || command.borderColor.a == 0) return;
    // The border: a band of its width centred on each edge; at each corner
    // the gap between the outer ends of the two bands is closed.
    const float half = command.borderWidth / 2;
    // Twice the area, positive when the points run counter-clockwise: the unit square from (0, 0)
    // by way of (1, 0) gives 2.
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
        // The direction of the edge turned by a quarter, half the border long. For the lower edge
        // of that square, dx is 1 and dy 0, so the result points down, away from the inside.
        return Vec2(dy / length * half * outward, -dx / length * half * outward);
    };
    for (size_t i = 0; i < count; ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % count];
        const Vec2 n = normal(p, q);
        // Two equal points in a row have no direction, so this edge gets no band.
        if (n.x == 0 && n.y == 0) continue;
        const Vec2 pOut(p.x + n.x, p.y + n.y), qOut(q.x + n.x, q.y + n.y);
        const Vec2 pIn(p.x - n.x, p.y - n.y), qIn(q.x - n.x, q.y - n.y);
        fillQuad(band, pIn, pOut, qOut, qIn, m, command.borderColor, command.blend);
        const Vec2& r = points[(i + 2) % count];
        const Vec2 next = normal(q, r);
        if (next.x == 0 && next.y == 0) continue;
        // The triangle between the corner and the outer ends of the two bands, which cuts the
        // corner flat.
        fillQuad(band, q, qOut, Vec2(q.x + next.x, q.y + next.y), q, m, command.borderColor, command.blend);
    }
}

void SoftwareRenderer::drawSegment(Band& band, const DrawCommand& command) {
    if (command.vertices.size() < 2 || !(command.lineWidth > 0) || command.color.a == 0) return;
    const Vec2& a = command.vertices[0];
    const Vec2& b = command.vertices[1];
    const PixelTransform m = (*band.map) * toPixel(command.transform);
    const float radius = command.lineWidth / 2;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Along the segment and across it; a point is a dot when the ends are round.
    const Vec2 along = length > 0 ? Vec2(dx / length, dy / length) : Vec2(1, 0);
    // A quarter turn to the left, half the line width long: for a segment to the right it points
    // up, so a0 and b0 are the upper corners.
    const Vec2 across(-along.y * radius, along.x * radius);
    const Vec2 a0(a.x + across.x, a.y + across.y), a1(a.x - across.x, a.y - across.y);
    const Vec2 b0(b.x + across.x, b.y + across.y), b1(b.x - across.x, b.y - across.y);
    if (length > 0) {
        fillQuad(band, a0, b0, b1, a1, m, command.color, command.blend);
    }
    if (!command.roundCaps) return;
    // Half circles from one side of the band round to the other, sharing the
    // band's corners so that nothing is drawn twice.
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    // About two steps for each pixel of radius on the frame: radius 10 at scale 2 gives 40. Small
    // ends still get 8 steps, and large ones stop at 64.
    const int steps = std::clamp(static_cast<int>(std::ceil(radius * scale * 2)), 8, 64);
    constexpr double kPi = 3.14159265358979323846;
    auto cap = [&](const Vec2& centre, const Vec2& from, const Vec2& to) {
        Vec2 previous = from;
        for (int i = 1; i <= steps; ++i) {
            const double angle = kPi * i / steps;
            const double c = std::cos(angle), s = std::sin(angle);
            const float ox = from.x - centre.x, oy = from.y - centre.y;
            Vec2 point(static_cast<float>(centre.x + ox * c - oy * s), static_cast<float>(centre.y + ox * s + oy * c));
            // The last point is set, not computed, so that rounding leaves no sliver between the
            // cap and the band.
            if (i == steps) point = to;
            fillQuad(band, centre, previous, point, point, m, command.color, command.blend);
            previous = point;
        }
    };
    // At b from b1 round the far side to b0; at a from a0 round to a1.
    cap(b, b1, b0);
    cap(a, a0, a1);
}

void SoftwareRenderer::drawQuad(Band& band, const DrawCommand& command, const Prepared& prepared) {
    const TextureView* view = prepared.view;
    // Also guards the use of the texture below: a view exists only for a texture that is there and
    // has a size.
    if (!view) return;
    Color4B color = command.color;
    if (command.texture->hasPremultipliedAlpha()) {
        // The tint has to be premultiplied like the texels it multiplies. Adding 127 rounds to the
        // nearest value: 200 at alpha 128 is 25727 / 255, which gives 100.
        color.r = static_cast<uint8_t>((color.r * color.a + 127) / 255);
        color.g = static_cast<uint8_t>((color.g * color.a + 127) / 255);
        color.b = static_cast<uint8_t>((color.b * color.a + 127) / 255);
    }
    const Rect area(command.origin, command.size);
    const PixelTransform toFrame = (*band.map) * toPixel(command.transform);
    const ShaderProgram* program = ownProgram(command);
    if (!program) {
        drawTexels(band, *view, command.textureRect, command.textureRotated, command.flippedX, command.flippedY, area, toFrame,
                   color, command.blend, command.grey);
        return;
    }
    if (!program->hasFragmentStage()) {
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) log("SoftwareRenderer: a program without a CPU stage draws as a plain sprite");
        drawTexels(band, *view, command.textureRect, command.textureRotated, command.flippedX, command.flippedY, area, toFrame,
                   color, command.blend, command.grey);
        return;
    }
    // The program's stage in place of texel times colour, once per covered pixel.
    const FragmentStage& fragment = program->getFragmentStage();
    // Local to this call, so each band fills in its own texture coordinate.
    FragmentInput input;
    input.vertexColor = Color4F(color);
    input.uniforms = &command.uniforms;
    input.sample = [view](const Vec2& at) { return sampleTexture(*view, at); };
    const PixelStage stage = [&](const PixelFragment& pixel) -> std::optional<Color4B> {
        input.texCoord = Vec2(pixel.u, pixel.v);
        const std::optional<Color4F> out = fragment(input);
        // No colour means the fragment is discarded, and the pixel stays as it was.
        if (!out) return std::nullopt;
        return Color4B(toByte(out->r), toByte(out->g), toByte(out->b), toByte(out->a));
    };
    drawTexels(band, *view, command.textureRect, command.textureRotated, command.flippedX, command.flippedY, area, toFrame,
               color, command.blend, command.grey, &stage);
}

// Works out where each frame pixel reads in the texture. The texel rectangle, with its flips and
// its turn, is first laid over the area in node space, and that map is then joined with the
// inverse of the way to the frame.
void SoftwareRenderer::drawTexels(Band& band, const TextureView& view, const Rect& texels, bool rotated, bool flippedX,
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
    Rasterizer::setCorners(quad, toFrame, area.origin, area.size);
    // The texel under the point (s, t) of the area (s right, t up, 0 to 1):
    // p + s es + t et.
    const double rx = texels.origin.x, ry = texels.origin.y, rw = texels.size.width, rh = texels.size.height;
    // `p` is the texel at the area's bottom-left corner, `es` the way across the area and `et` the
    // way up it.
    double p[2], es[2], et[2];
    double coveredW = rw, coveredH = rh;
    if (!rotated) {
        // Stored rows run downwards, so the bottom of the picture is the last row. For texels at
        // (10, 20), 30 wide and 40 high, the corner is at (10, 60) and going up leads to row 20.
        p[0] = rx, p[1] = ry + rh, es[0] = rw, es[1] = 0, et[0] = 0, et[1] = -rh;
        // A flip starts from the opposite side and walks back.
        if (flippedX) p[0] += rw, es[0] = -rw;
        if (flippedY) p[1] = ry, et[1] = rh;
    } else {
        // A sheet frame stored turned: the picture's left edge runs along the
        // stored rows' top, its bottom edge down the stored left column.
        p[0] = rx, p[1] = ry, es[0] = 0, es[1] = rw, et[0] = rh, et[1] = 0;
        // Stored turned, the picture's x runs along the stored rows' numbers, so a flip in x
        // changes the second coordinate.
        if (flippedX) p[1] += rw, es[1] = -rw;
        if (flippedY) p[0] += rh, et[0] = -rh;
        // The rectangle gives the picture's own size, while the stored frame is turned: 30 by 40
        // covers 40 columns and 30 rows.
        coveredW = rh, coveredH = rw;
    }
    // Node point to texel, then frame point to texel.
    PixelTransform nodeToTexel;
    nodeToTexel.a = es[0] / w;
    nodeToTexel.b = es[1] / w;
    nodeToTexel.c = et[0] / h;
    nodeToTexel.d = et[1] / h;
    // Moves the map so that the area's origin lands exactly on `p`.
    nodeToTexel.tx = p[0] - nodeToTexel.a * area.origin.x - nodeToTexel.c * area.origin.y;
    nodeToTexel.ty = p[1] - nodeToTexel.b * area.origin.x - nodeToTexel.d * area.origin.y;
    PixelTransform frameToNode;
    // A transform that flattens the area has no inverse and shows nothing.
    if (!toFrame.inverse(frameToNode)) return;
    // Read from right to left: frame to node first, then node to texel.
    quad.pixelToTexel = nodeToTexel * frameToNode;
    // Exact zeros keep axis-aligned quads on the fast path.
    if (std::fabs(quad.pixelToTexel.b) < 1e-12) quad.pixelToTexel.b = 0;
    if (std::fabs(quad.pixelToTexel.c) < 1e-12) quad.pixelToTexel.c = 0;
    // Sampling is held to the rectangle's own texels, so that neighbours on a sheet do not show at
    // the edges. Partly covered texels count: from 10.5 and 4 wide the range is 10 to 15. It is
    // kept at least one texel wide and inside the texture.
    quad.clampX0 = std::clamp(static_cast<int>(std::floor(rx)), 0, view.width - 1);
    quad.clampY0 = std::clamp(static_cast<int>(std::floor(ry)), 0, view.height - 1);
    quad.clampX1 = std::clamp(static_cast<int>(std::ceil(rx + coveredW)), quad.clampX0 + 1, view.width);
    quad.clampY1 = std::clamp(static_cast<int>(std::ceil(ry + coveredH)), quad.clampY0 + 1, view.height);
    quad.texture = &view;
    quad.color = color;
    quad.blend = blend;
    quad.grey = grey;
    quad.fragment = stage;
    band.raster.drawQuad(quad);
}

void SoftwareRenderer::drawText(Band& band, const DrawCommand& command, const Prepared& prepared) {
    if (prepared.plain.empty()) return;
    const PixelTransform m = (*band.map) * toPixel(command.transform);
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const bool upright = prepared.upright;
    const BlendFunc blend = BlendFunc::alphaNonPremultiplied();
    const bool outlined = command.outlineSize > 0;

    // Reads a picture for every letter without checking the list's length; this holds because
    // prepareText adds one entry a letter and fills the stroked list whenever there is an outline
    // or a shadow.
    auto pass = [&](const std::vector<const GlyphCache::Glyph*>& pictures, const Color4B& color, const Vec2& offset) {
        for (size_t i = 0; i < command.glyphs.size(); ++i) {
            const GlyphCache::Glyph* glyph = pictures[i];
            if (!glyph) continue;
            const TextGlyph& letter = command.glyphs[i];
            const double penX = static_cast<double>(letter.pen.x) + offset.x;
            const double penY = static_cast<double>(letter.pen.y) + offset.y;
            const int gw = glyph->view.width, gh = glyph->view.height;
            if (upright) {
                const double x0 = static_cast<double>(roundHalfAway(m.applyX(penX, penY))) + glyph->left;
                // The glyph's top is measured up from the baseline while frame rows count down,
                // hence the minus.
                const double y0 = static_cast<double>(roundHalfAway(m.applyY(penX, penY))) - glyph->top;
                // Letters outside the band draw nothing in it.
                if (x0 + gw <= band.rows.x0 || x0 >= band.rows.x1 || y0 + gh <= band.rows.y0 || y0 >= band.rows.y1)
                    continue;
                RasterQuad quad;
                const double xs[4] = {x0, x0 + gw, x0 + gw, x0};
                const double ys[4] = {y0, y0, y0 + gh, y0 + gh};
                for (int k = 0; k < 4; ++k) quad.x[k] = xs[k], quad.y[k] = ys[k];
                // The map is a mere shift, one glyph pixel to one frame pixel, so pixel x0 reads
                // column 0 and the picture stays sharp.
                quad.pixelToTexel.tx = -x0;
                quad.pixelToTexel.ty = -y0;
                quad.clampX1 = gw;
                quad.clampY1 = gh;
                quad.texture = &glyph->view;
                quad.color = color;
                quad.blend = blend;
                band.raster.drawQuad(quad);
            } else {
                // Turned, mirrored or unevenly scaled text places the picture in node units
                // instead, and the command's transform then carries it to the frame.
                const Rect area(static_cast<float>(penX + glyph->left / scale),
                                static_cast<float>(penY + (glyph->top - gh) / scale), static_cast<float>(gw / scale),
                                static_cast<float>(gh / scale));
                drawTexels(band, glyph->view, Rect(0, 0, static_cast<float>(gw), static_cast<float>(gh)), false, false,
                           false, area, m, color, blend, false);
            }
        }
    };

    // From back to front, each pass over the one before. The outline has its own test because a
    // shadow alone also fills the stroked list, and that must not be drawn as an outline.
    if (command.shadow) pass(prepared.stroked, command.shadowColor, command.shadowOffset);
    if (outlined) pass(prepared.stroked, command.outlineColor, Vec2());
    pass(prepared.plain, command.color, Vec2());
}

}  // namespace engine
