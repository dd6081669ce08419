#pragma once

#include "engine/base/Vec2.h"
#include "engine/base/Vec4.h"

#include <array>
#include <string>

namespace engine {

// The shader types a uniform can have; only Float, Vec2 and Vec4 take
// values from a program state.
enum class UniformType { Float, Vec2, Vec3, Vec4, Mat4, Sampler2D, Other };

// A uniform's name with the value a program state gave it.
struct UniformValue {
    std::string name;
    UniformType type = UniformType::Float;
    std::array<float, 4> values{};  // the used components first, the rest 0

    float asFloat() const { return values[0]; }
    Vec2 asVec2() const { return Vec2(values[0], values[1]); }
    Vec4 asVec4() const { return Vec4(values[0], values[1], values[2], values[3]); }

    bool operator==(const UniformValue& o) const { return name == o.name && type == o.type && values == o.values; }
    bool operator!=(const UniformValue& o) const { return !(*this == o); }
};

}  // namespace engine
