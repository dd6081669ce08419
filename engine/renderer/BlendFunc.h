/*
 * Holds a pair of blend factors as a small constant-friendly value, with presets for the common
 * mixes; under GL's default add equation the result is source × `src` + destination × `dst`.
 */
#pragma once

namespace engine {

// How a picture's pixels mix with what is under them: the source and
// destination factors, with the usual GL values.
struct BlendFunc {
    static constexpr unsigned kZero = 0;
    static constexpr unsigned kOne = 1;
    static constexpr unsigned kSrcColor = 0x0300;
    static constexpr unsigned kOneMinusSrcColor = 0x0301;
    static constexpr unsigned kSrcAlpha = 0x0302;
    static constexpr unsigned kOneMinusSrcAlpha = 0x0303;
    static constexpr unsigned kDstAlpha = 0x0304;
    static constexpr unsigned kOneMinusDstAlpha = 0x0305;
    static constexpr unsigned kDstColor = 0x0306;
    static constexpr unsigned kOneMinusDstColor = 0x0307;
    static constexpr unsigned kSrcAlphaSaturate = 0x0308;

    // The defaults equal alphaPremultiplied(): colour already multiplied by alpha.
    // Half-transparent red is then (0.5, 0, 0, 0.5), and over white gives (1, 0.5, 0.5).
    unsigned src = kOne;
    unsigned dst = kOneMinusSrcAlpha;

    constexpr BlendFunc() = default;
    constexpr BlendFunc(unsigned source, unsigned destination) : src(source), dst(destination) {}

    static constexpr BlendFunc disable() { return BlendFunc(kOne, kZero); }
    static constexpr BlendFunc alphaPremultiplied() { return BlendFunc(kOne, kOneMinusSrcAlpha); }
    // For colour not yet multiplied by alpha; using it on premultiplied texels would apply alpha
    // twice and darken soft edges.
    static constexpr BlendFunc alphaNonPremultiplied() { return BlendFunc(kSrcAlpha, kOneMinusSrcAlpha); }
    static constexpr BlendFunc additive() { return BlendFunc(kSrcAlpha, kOne); }

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

}  // namespace engine
