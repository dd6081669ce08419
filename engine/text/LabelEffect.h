#pragma once

namespace engine {

// The looks a label can add to its glyphs. NORMAL is none; ALL stands for
// every effect when disabling.
enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW, ITALICS, BOLD, UNDERLINE, STRIKETHROUGH, ALL };

}  // namespace engine
