#pragma once

namespace engine {

// How a picture's pixels mix with what is under them: the source and
// destination factors, with the usual GL values.
struct BlendFunc {
    static constexpr unsigned kZero = 0;
    static constexpr unsigned kOne = 1;
    static constexpr unsigned kSrcAlpha = 0x0302;
    static constexpr unsigned kOneMinusSrcAlpha = 0x0303;
    static constexpr unsigned kDstColor = 0x0306;

    unsigned src = kOne;
    unsigned dst = kOneMinusSrcAlpha;

    constexpr BlendFunc() = default;
    constexpr BlendFunc(unsigned source, unsigned destination) : src(source), dst(destination) {}

    static constexpr BlendFunc disable() { return BlendFunc(kOne, kZero); }
    static constexpr BlendFunc alphaPremultiplied() { return BlendFunc(kOne, kOneMinusSrcAlpha); }
    static constexpr BlendFunc alphaNonPremultiplied() { return BlendFunc(kSrcAlpha, kOneMinusSrcAlpha); }
    static constexpr BlendFunc additive() { return BlendFunc(kSrcAlpha, kOne); }

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

}  // namespace engine
