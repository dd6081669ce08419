#include "engine/base/Utf8.h"

namespace engine {

bool Utf8::decode(const std::string& text, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    bool valid = true;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t codepoint = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            codepoint = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            codepoint = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            codepoint = lead & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            valid = false;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        if (!ok || codepoint < minimum || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
            out.push_back(kReplacement);
            valid = false;
            i = j;  // a bad byte after the lead starts the next sequence
            continue;
        }
        out.push_back(codepoint);
        i = j;
    }
    return valid;
}

std::u32string Utf8::decode(const std::string& text) {
    std::u32string out;
    decode(text, out);
    return out;
}

void Utf8::append(char32_t c, std::string& out) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::encode(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) append(c, out);
    return out;
}

bool Utf8::isValid(const std::string& text) {
    std::u32string ignored;
    return decode(text, ignored);
}

size_t Utf8::length(const std::string& text) {
    std::u32string decoded;
    decode(text, decoded);
    return decoded.size();
}

}  // namespace engine
