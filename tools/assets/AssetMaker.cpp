/*
 * Turns one parsed list entry into files below an output root. AssetMaker::make picks a maker by
 * kind; the maker builds its pixels, bytes or text in memory, gets the full path from target,
 * which also creates the folder, and writes. Pictures are painted by PictureTheme through a Canvas
 * over a zeroed RGBA buffer. A maker with several files writes the pictures first and then the
 * list, font or quiz file that names them, so a failed picture leaves that file unwritten. The
 * root is the only state, so one entry does not depend on another.
 */
#include "AssetMaker.h"

#include "Canvas.h"
#include "PictureTheme.h"

#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace assets {
namespace {

struct GlyphColour {
    unsigned char r, g, b;
};

// A stable colour per name, so that pictures can be told apart.
GlyphColour colourOf(const std::string& name) {
    // FNV-1a in 32 bits; the unsigned product wraps round by design. Unlike std::hash it gives the
    // same value with every library, so a glyph keeps its colour from build to build.
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    // Each channel takes seven bits of its own and lies between 64 and 191. With the shades of
    // paintGlyph that gives 64 - 48 = 16 up to 191 + 40 = 231, so no glyph loses its border or
    // diagonal to the clamp.
    return GlyphColour{static_cast<unsigned char>(64 + (hash & 0x7F)), static_cast<unsigned char>(64 + ((hash >> 8) & 0x7F)),
                  static_cast<unsigned char>(64 + ((hash >> 16) & 0x7F))};
}

// A path that ends in a slash gives an empty name; makeQuiz relies on this to skip such URLs.
std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the slash, so that a file name can be appended directly; a path without a folder gives an
// empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A bitmap font's glyph: a filled box with a darker border and a lighter
// diagonal, so that glyphs can be told apart.
void paintGlyph(std::vector<unsigned char>& rgba, int stride, int x0, int y0, int w, int h, const std::string& name,
           bool clear) {
    const GlyphColour c = colourOf(name);
    const int border = std::max(1, std::min(w, h) / 20);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The stride counts pixels, not bytes. Nothing is checked against the buffer, so the
            // caller must keep the box inside the page.
            unsigned char* p = &rgba[(static_cast<size_t>(y0 + y) * stride + (x0 + x)) * 4];
            if (clear) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            // Distance from the line between the top left and bottom right corners, multiplied out
            // to avoid a division. For a 20 by 10 box the border is 1 and the limit 20, so row 0
            // lights x = 0 and 1, before the edge test takes them.
            const bool diagonal = std::abs(x * h - y * w) < border * std::max(w, h);
            const int shade = edge ? -48 : (diagonal ? 40 : 0);
            p[0] = static_cast<unsigned char>(std::clamp(c.r + shade, 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(c.g + shade, 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp(c.b + shade, 0, 255));
            p[3] = 255;
        }
    }
}

bool writePicture(const std::vector<unsigned char>& rgba, int width, int height, const std::string& path) {
    // The image is reference counted: the count from new is given back below, whether or not
    // saving worked. The buffer must hold width * height * 4 bytes.
    engine::Image* image = new engine::Image();
    const bool ok = image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height) &&
                    image->saveToFile(path);
    image->release();
    return ok;
}

// Low byte first, as WAV wants, whatever the byte order of the machine. 22050 is 0x5622, so four
// bytes come out as 22 56 00 00; with two bytes the upper half of the value is dropped.
void putLE(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
           "}}";
}

std::string sizeText(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }

}  // namespace

AssetMaker::AssetMaker(std::string outputRoot) : root_(std::move(outputRoot)) {
    // Entry paths are appended as they are, so the root needs its slash. An empty root stays empty
    // and means the working directory; a slash there would turn it into the root of the file
    // system.
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

// Not a plain getter: it creates the folder on disk, so it has to be called before the file is
// written.
std::string AssetMaker::target(const std::string& path) const {
    const std::string full = root_ + path;
    engine::FileUtils::getInstance()->createDirectory(folderOf(full));
    return full;
}

bool AssetMaker::make(const AssetEntry& entry) {
    switch (entry.kind) {
    case AssetEntry::Kind::IMAGE: return makeImage(entry);
    case AssetEntry::Kind::SHEET: return makeSheet(entry);
    case AssetEntry::Kind::SOUND: return makeSound(entry);
    case AssetEntry::Kind::FONT: return copyFont(entry);
    case AssetEntry::Kind::BMFONT: return makeBitmapFont(entry);
    case AssetEntry::Kind::QUIZ: return makeQuiz(entry);
    }
    // Reached only by a value outside the enumeration; a new kind needs its own case above.
    return false;
}

bool AssetMaker::makeImage(const AssetEntry& entry) {
    // Zeroes are transparent black, so whatever the theme leaves unpainted stays see-through.
    std::vector<unsigned char> rgba(static_cast<size_t>(entry.width) * entry.height * 4, 0);
    Canvas canvas(rgba, entry.width, 0, 0, entry.width, entry.height);
    // The theme sees the file name without its folder, so one name gets the same design in every
    // device folder.
    PictureTheme::paint(canvas, baseName(entry.path), entry.shape);
    return writePicture(rgba, entry.width, entry.height, target(entry.path));
}

bool AssetMaker::makeSheet(const AssetEntry& entry) {
    const int count = static_cast<int>(entry.frames.size());
    // The smallest square-like grid: 98 frames give a root of 9.9, so 10 columns, and (98 + 9) /
    // 10 = 10 rows. At least one column keeps the divisions below from dividing by zero when there
    // are no frames.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
    const int rows = (count + columns - 1) / columns;
    // Empty pixels to the right of and below each frame, so that texture filtering does not pull
    // in the neighbour's edge.
    const int pad = 2;
    const int width = columns * (entry.width + pad);
    const int height = rows * (entry.height + pad);
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
    engine::ValueMap frames;
    for (int i = 0; i < count; ++i) {
        const int x = (i % columns) * (entry.width + pad);
        const int y = (i / columns) * (entry.height + pad);
        // Frames past the end of the shape list get the default shape, and the theme then goes by
        // name alone.
        const AssetShape shape = i < static_cast<int>(entry.frameShapes.size()) ? entry.frameShapes[i] : AssetShape();
        Canvas canvas(rgba, width, x, y, entry.width, entry.height);
        PictureTheme::paint(canvas, entry.frames[i], shape);
        // Frames are neither trimmed nor turned in the sheet, so the offset is zero and the source
        // rectangle is the whole frame.
        engine::ValueMap frame;
        frame["frame"] = rectText(x, y, entry.width, entry.height);
        frame["offset"] = "{0,0}";
        frame["rotated"] = false;
        frame["sourceColorRect"] = rectText(0, 0, entry.width, entry.height);
        frame["sourceSize"] = sizeText(entry.width, entry.height);
        // The frame name is the key: a name listed twice is painted twice, but the later cell is
        // the one the list keeps.
        frames[entry.frames[i]] = engine::Value(std::move(frame));
    }
    engine::ValueMap metadata;
    metadata["format"] = 2;
    metadata["textureFileName"] = entry.textureName;
    metadata["realTextureFileName"] = entry.textureName;
    metadata["size"] = sizeText(width, height);
    engine::ValueMap sheet;
    sheet["frames"] = engine::Value(std::move(frames));
    sheet["metadata"] = engine::Value(std::move(metadata));
    // Asked for before the texture is written, because the texture goes into the same folder and
    // target creates it.
    const std::string listPath = target(entry.path);
    return writePicture(rgba, width, height, folderOf(listPath) + entry.textureName) &&
           engine::FileUtils::getInstance()->writeValueMapToFile(sheet, listPath);
}

bool AssetMaker::makeSound(const AssetEntry& entry) {
    // 16-bit mono PCM at 22050 Hz, all silence.
    const uint32_t rate = 22050;
    // Multiplied in 64 bits, since 32 bits would overflow after about 194 seconds. 500 ms give
    // 11025 samples and 22050 bytes of data.
    const uint32_t samples = static_cast<uint32_t>(static_cast<uint64_t>(rate) * entry.milliseconds / 1000);
    const uint32_t dataBytes = samples * 2;
    std::vector<unsigned char> wav;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's head make the 36.
    putLE(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Length of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    putLE(wav, 16, 4);
    putLE(wav, 1, 2);         // PCM
    putLE(wav, 1, 2);         // mono
    putLE(wav, rate, 4);
    putLE(wav, rate * 2, 4);  // bytes a second
    putLE(wav, 2, 2);         // bytes a frame
    putLE(wav, 16, 2);        // bits a sample
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    putLE(wav, dataBytes, 4);
    wav.resize(wav.size() + dataBytes, 0);
    return engine::FileUtils::getInstance()->writeDataToFile(wav.data(), wav.size(), target(entry.path));
}

bool AssetMaker::copyFont(const AssetEntry& entry) {
    std::string contents;
    // An empty source counts as missing, so no empty font reaches the output.
    if (!engine::FileUtils::getInstance()->readFile(entry.source, contents) || contents.empty()) {
        engine::log("assets: font source %s missing (is its Debian package installed?)", entry.source.c_str());
        return false;
    }
    return engine::FileUtils::getInstance()->writeStringToFile(contents, target(entry.path));
}

// Printable ASCII in boxes on one page: capitals and digits stand the full
// cap height on the baseline, small letters are shorter, a few dip below;
// widths vary by character. "A" and "V" carry a kerning pair.
bool AssetMaker::makeBitmapFont(const AssetEntry& entry) {
    const int size = entry.fontSize;
    // One and a quarter times the size, rounded: size 32 gives 162 / 4 = 40.
    const int lineHeight = (size * 5 + 2) / 4;
    const int base = size;
    const int columns = 16;
    const int pad = 2;
    // Every glyph fits a square of this side: the widest is 1/2 + 4/16 of the size, and capitals,
    // or small letters with a tail, are at most 3/4 high.
    const int cell = size + pad;
    const int first = 32;
    const int last = 126;
    // Rounded up: 95 characters in 16 columns take 6 rows. At size 32 a cell is 34 pixels and the
    // page 544 by 204.
    const int rows = (last - first + columns) / columns;
    const int pageWidth = columns * cell;
    const int pageHeight = rows * cell;
    std::vector<unsigned char> rgba(static_cast<size_t>(pageWidth) * pageHeight * 4, 0);
    std::string chars;
    int count = 0;
    for (int c = first; c <= last; ++c) {
        const int index = c - first;
        const int x = (index % columns) * cell;
        const int y = (index / columns) * cell;
        int width = 0;
        int height = 0;
        int yOffset = 0;
        // The space keeps this advance and a box of zero size; nothing is painted for it.
        int advance = size / 3;
        if (c != ' ') {
            const bool small = c >= 'a' && c <= 'z';
            const bool descends = c == 'g' || c == 'j' || c == 'p' || c == 'q' || c == 'y';
            // The code modulo 5 varies the width: at size 32 "A" (65) is 16 pixels wide and "B"
            // (66) is 18.
            width = std::max(2, size / 2 + (c % 5) * size / 16);
            height = small ? (size * 11) / 20 : (size * 3) / 4;
            if (descends) height += size / 5;
            // Measured from the top of the line and without the tail, so that bodies stand on the
            // baseline. At size 32 "a" starts at 32 - 17 = 15 and ends at 32; "g" starts at 15
            // too, but is 23 high and ends 6 below.
            yOffset = base - (small ? (size * 11) / 20 : (size * 3) / 4);
            advance = width + 2;
            paintGlyph(rgba, pageWidth, x, y, width, height, std::string(1, static_cast<char>(c)), false);
        }
        // Collected apart from the header, because the count has to stand before the character
        // lines.
        chars += "char id=" + std::to_string(c) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
                 " width=" + std::to_string(width) + " height=" + std::to_string(height) +
                 " xoffset=1 yoffset=" + std::to_string(yOffset) + " xadvance=" + std::to_string(advance) +
                 " page=0 chnl=15\n";
        ++count;
    }
    std::string face = baseName(entry.path);
    // A name without a dot stays whole, since substr then gets npos as its length.
    face = face.substr(0, face.rfind('.'));
    std::string text = "info face=\"" + face + "\" size=" + std::to_string(size) +
                       " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
                       "spacing=1,1\n";
    text += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
            " scaleW=" + std::to_string(pageWidth) + " scaleH=" + std::to_string(pageHeight) + " pages=1 packed=0\n";
    text += "page id=0 file=\"" + entry.textureName + "\"\n";
    text += "chars count=" + std::to_string(count) + "\n" + chars;
    text += "kernings count=1\n";
    text += "kerning first=65 second=86 amount=-" + std::to_string(std::max(1, size / 10)) + "\n";
    const std::string fntPath = target(entry.path);
    return writePicture(rgba, pageWidth, pageHeight, folderOf(fntPath) + entry.textureName) &&
           engine::FileUtils::getInstance()->writeStringToFile(text, fntPath);
}

// The quiz file as it is, and beside it each picture it names (questions,
// win and lose), under the file name that ends its URL. GIF pictures are
// never shown, so none is made.
bool AssetMaker::makeQuiz(const AssetEntry& entry) {
    std::string contents;
    if (!engine::FileUtils::getInstance()->readFile(entry.source, contents) || contents.empty()) {
        engine::log("assets: quiz source %s missing", entry.source.c_str());
        return false;
    }
    rapidjson::Document quiz;
    quiz.Parse(contents.c_str(), contents.size());
    // The order matters: each test guards the next, because rapidjson's operator[] asserts when a
    // member is absent.
    const bool isGame = !quiz.HasParseError() && quiz.IsObject() && quiz.HasMember("result") &&
                        quiz["result"].IsObject() && quiz["result"].HasMember("quiz") &&
                        quiz["result"]["quiz"].IsObject() && quiz["result"]["quiz"].HasMember("questions") &&
                        quiz["result"]["quiz"]["questions"].IsArray();
    if (!isGame) {
        engine::log("assets: %s is no {\"result\": game} quiz", entry.source.c_str());
        return false;
    }
    std::vector<std::string> urls;
    const rapidjson::Value& game = quiz["result"];
    for (const auto& question : game["quiz"]["questions"].GetArray()) {
        // Pictures are optional: a question that lacks a key, or holds something other than text
        // there, is passed over without an error.
        for (const char* key : {"questionImage", "answerImage"})
            if (question.IsObject() && question.HasMember(key) && question[key].IsString())
                urls.emplace_back(question[key].GetString());
    }
    for (const char* key : {"winImage", "loseImage"})
        if (game.HasMember(key) && game[key].IsString()) urls.emplace_back(game[key].GetString());
    const std::string folder = folderOf(entry.path);
    constexpr int kWidth = 360;
    constexpr int kHeight = 240;
    for (const std::string& url : urls) {
        const std::string name = baseName(url);
        const size_t dot = name.rfind('.');
        // An empty name comes from a URL ending in a slash, and the two dot names are folders;
        // none of them can be a file.
        if (name.empty() || name == "." || name == ".." || (dot != std::string::npos && name.substr(dot + 1) == "gif"))
            continue;
        std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        Canvas canvas(rgba, kWidth, 0, 0, kWidth, kHeight);
        PictureTheme::paintQuizPicture(canvas, name);
        if (!writePicture(rgba, kWidth, kHeight, target(folder + name))) return false;
    }
    // Written last and byte for byte as read, not from the parsed document, so fields unknown here
    // survive.
    return engine::FileUtils::getInstance()->writeStringToFile(contents, target(entry.path));
}

}  // namespace assets
