#include "menus/faq/FAQMarkup.h"

#include "engine/base/Utf8.h"

namespace zv {

namespace {

// Removes the first `open` and the first `close` after it; the span between
// them, in the text without them, is [first, end).
bool cut(std::u32string& text, char32_t open, char32_t close, int& first, int& end) {
    const size_t from = text.find(open);
    if (from == std::u32string::npos) return false;
    const size_t to = text.find(close, from + 1);
    if (to == std::u32string::npos) return false;
    text.erase(to, 1);
    text.erase(from, 1);
    first = static_cast<int>(from);
    end = static_cast<int>(to - 1);
    return true;
}

}  // namespace

FAQMarkup FAQMarkup::parse(const std::string& answer) {
    FAQMarkup markup;
    std::u32string text = engine::Utf8::decode(answer);
    cut(text, U'[', U']', markup.linkFirst, markup.linkEnd);
    if (cut(text, U'<', U'>', markup.addressFirst, markup.addressEnd)) {
        markup.address = engine::Utf8::encode(text.substr(static_cast<size_t>(markup.addressFirst),
                                                          static_cast<size_t>(markup.addressEnd - markup.addressFirst)));
        // The address's two brackets came out before the link.
        if (markup.linkFirst >= 0 && markup.addressFirst < markup.linkFirst) {
            markup.linkFirst -= 2;
            markup.linkEnd -= 2;
        }
    }
    markup.text = engine::Utf8::encode(text);
    return markup;
}

}  // namespace zv
