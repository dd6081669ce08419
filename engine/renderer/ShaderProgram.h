#pragma once

#include "engine/base/Color4F.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/UniformValue.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a CPU fragment stage sees of one fragment.
struct FragmentInput {
    Vec2 texCoord;        // GL's convention: (0, 0) at the texture's first texel
    Color4F vertexColor;  // the draw's colour, 0..1
    // The node's texture at a texture coordinate (the renderer's sampler);
    // transparent when the draw has no texture.
    std::function<Color4F(const Vec2&)> sample;
    const std::vector<UniformValue>* uniforms = nullptr;

    // A uniform's value by name; `fallback` when it was never set.
    float uniformFloat(const std::string& name, float fallback = 0) const;
    Vec2 uniformVec2(const std::string& name, const Vec2& fallback = Vec2()) const;
    Vec4 uniformVec4(const std::string& name, const Vec4& fallback = Vec4()) const;
    Color4F texel(const Vec2& coordinate) const { return sample ? sample(coordinate) : Color4F(0, 0, 0, 0); }
};

// A program's fragment stage for renderers without a GPU: the fragment's
// colour (straight alpha, 0..1), or nothing to discard it.
using FragmentStage = std::function<std::optional<Color4F>(const FragmentInput&)>;

// A GPU program made of a vertex and a fragment text (GLSL ES 1.0).
//
// The engine puts its built-in header before each text: the projection
// matrix `u_projection` (mat4) that it sets for every program and the
// sprite's sampler `u_texture` (sampler2D). A `#version` line of the text
// stays first. The attributes (`a_position`, `a_texCoord`, `a_color`) and
// uniforms a text declares are read from it.
//
// Programs made from texts are never cached: every create makes a new one.
// Whoever builds a program may give it a CPU fragment stage; the built-in
// programs have theirs.
class ShaderProgram : public Ref {
public:
    enum class Builtin {
        PositionTextureColor,  // a texture tinted by the vertex colour (sprites, text)
        PositionColor,         // the vertex colour alone (rectangles, shapes)
    };

    struct Declaration {
        std::string name;
        std::string typeName;  // as written: "vec4", "float", ...
        UniformType type = UniformType::Other;
    };

    static constexpr const char* kProjectionUniform = "u_projection";
    static constexpr const char* kSamplerUniform = "u_texture";

    // Autoreleased; null with a log line when a text is empty.
    static ShaderProgram* createWithSources(const std::string& vertexText, const std::string& fragmentText);
    // The shared built-in program; it lives as long as the process.
    static ShaderProgram* getBuiltin(Builtin builtin);
    // The header the engine puts before every text.
    static const std::string& builtinHeader();

    // The texts as given, and as compiled (header included).
    const std::string& getVertexText() const { return vertexText_; }
    const std::string& getFragmentText() const { return fragmentText_; }
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

    const std::vector<Declaration>& getAttributes() const { return attributes_; }
    bool hasAttribute(const std::string& name) const;
    // Uniforms of both texts, each name once, the built-ins left out.
    const std::vector<Declaration>& getUniforms() const { return uniforms_; }
    const Declaration* findUniform(const std::string& name) const;

    void setFragmentStage(FragmentStage stage) { fragmentStage_ = std::move(stage); }
    const FragmentStage& getFragmentStage() const { return fragmentStage_; }
    bool hasFragmentStage() const { return static_cast<bool>(fragmentStage_); }

protected:
    ShaderProgram() = default;
    ~ShaderProgram() override = default;
    bool initWithSources(const std::string& vertexText, const std::string& fragmentText);

private:
    std::string vertexText_;
    std::string fragmentText_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<Declaration> attributes_;
    std::vector<Declaration> uniforms_;
    FragmentStage fragmentStage_;
};

}  // namespace engine
