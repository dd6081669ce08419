/*
 * Builds program objects from a vertex and a fragment text without calling any GPU.
 * initWithSources refuses blank texts, stores the rest as given, has withHeader assemble the
 * sources to compile, and has declarations scan the original texts for attributes and uniforms.
 * The two built-in programs take the same path on first request, are then kept, and carry CPU
 * stages that compute what their fragment texts compute. The FragmentInput lookups serve such
 * stages when they need a uniform by name.
 */
#include "engine/renderer/ShaderProgram.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <new>
#include <regex>

namespace engine {
namespace {

// Uses u_projection without declaring it, because withHeader puts that declaration in front of the
// text.
const char* const kTextureColorVertex = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_color;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// GLSL ES gives fragment shaders no default float precision, so the unqualified varyings below
// need the precision statement to compile there.
const char* const kTextureColorFragment = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const kColorVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_color;
#else
varying vec4 v_color;
#endif
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
}
)";

const char* const kColorFragment = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

Color4F multiply(const Color4F& a, const Color4F& b) { return Color4F(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

UniformType typeOf(const std::string& name) {
    if (name == "float") return UniformType::Float;
    if (name == "vec2") return UniformType::Vec2;
    if (name == "vec3") return UniformType::Vec3;
    if (name == "vec4") return UniformType::Vec4;
    if (name == "mat4") return UniformType::Mat4;
    if (name == "sampler2D") return UniformType::Sampler2D;
    return UniformType::Other;
}

std::string withoutComments(const std::string& text) {
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(text, comments, " ");
}

// Declarations of one storage qualifier ("attribute", "uniform"), each
// name of a list on its own, array sizes dropped.
std::vector<ShaderProgram::Declaration> declarations(const std::string& text, const std::string& qualifier) {
    // For `uniform lowp vec4 a, b[2];` group 1 is `vec4` and group 2 is `a, b[2]`; the precision
    // word is matched but not kept.
    const std::regex pattern("\\b" + qualifier + R"(\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+([^;]+);)");
    static const std::regex name(R"(\s*(\w+)\s*(?:\[[^\]]*\])?\s*)");
    std::vector<ShaderProgram::Declaration> found;
    const std::string plain = withoutComments(text);
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), pattern); it != std::sregex_iterator(); ++it) {
        const std::string type = (*it)[1];
        const std::string names = (*it)[2];
        size_t start = 0;
        // The last name has no comma after it, so `comma` becomes the size and `start` goes one
        // past it, which ends the loop. For `a, b[2]` (7 characters) `start` runs 0, 2, 8.
        while (start <= names.size()) {
            size_t comma = names.find(',', start);
            if (comma == std::string::npos) comma = names.size();
            std::smatch m;
            const std::string one = names.substr(start, comma - start);
            // The match refers to characters in `one`, which therefore has to be a named string
            // that outlives it. A piece that is not a plain name with an optional array size is
            // skipped.
            if (std::regex_match(one, m, name)) found.push_back({m[1], type, typeOf(type)});
            start = comma + 1;
        }
    }
    return found;
}

// The text behind the header; a leading #version line stays first, and
// line numbers in compiler messages stay the text's own.
std::string withHeader(const std::string& text) {
    static const std::regex version(R"(^\s*#\s*version[^\n]*\n?)");
    std::smatch m;
    std::string versionLine = "#version 100\n";
    std::string body = text;
    int firstLine = 1;
    if (std::regex_search(text, m, version)) {
        versionLine = m.str();
        // A text that ends right after its version line has no line break there, and the header
        // would be glued onto the directive.
        if (versionLine.back() != '\n') versionLine += '\n';
        for (char c : versionLine) firstLine += c == '\n';
        body = m.suffix();
    }
    return versionLine + ShaderProgram::builtinHeader() + "#line " + std::to_string(firstLine) + "\n" + body;
}

bool isBuiltinUniform(const std::string& name) {
    return name == ShaderProgram::kProjectionUniform || name == ShaderProgram::kSamplerUniform;
}

ShaderProgram* makeBuiltin(const char* vertex, const char* fragment, FragmentStage stage) {
    ShaderProgram* program = ShaderProgram::createWithSources(vertex, fragment);
    // createWithSources returns an autoreleased object; without this the static pointer in
    // getBuiltin would outlive it.
    program->retain();  // kept for the process
    program->setFragmentStage(std::move(stage));
    return program;
}

}  // namespace

// The first entry with the name wins. A null list is treated like an empty one.
float FragmentInput::uniformFloat(const std::string& name, float fallback) const {
    if (uniforms)
        for (const UniformValue& u : *uniforms)
            if (u.name == name) return u.asFloat();
    return fallback;
}

Vec2 FragmentInput::uniformVec2(const std::string& name, const Vec2& fallback) const {
    if (uniforms)
        for (const UniformValue& u : *uniforms)
            if (u.name == name) return u.asVec2();
    return fallback;
}

Vec4 FragmentInput::uniformVec4(const std::string& name, const Vec4& fallback) const {
    if (uniforms)
        for (const UniformValue& u : *uniforms)
            if (u.name == name) return u.asVec4();
    return fallback;
}

const std::string& ShaderProgram::builtinHeader() {
    // The precisions are spelled out because the header stands before any precision statement of
    // the text. The final line break lets the #line directive start on a line of its own.
    static const std::string header =
        std::string("uniform mediump mat4 ") + kProjectionUniform + ";\nuniform lowp sampler2D " + kSamplerUniform + ";\n";
    return header;
}

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexText, const std::string& fragmentText) {
    auto* program = new (std::nothrow) ShaderProgram();
    // The flag is false both for a failed allocation and for refused texts; the test of `program`
    // keeps init from being called through null.
    return finishCreate(program, program && program->initWithSources(vertexText, fragmentText));
}

bool ShaderProgram::initWithSources(const std::string& vertexText, const std::string& fragmentText) {
    static const std::regex blank(R"(\s*)");
    if (std::regex_match(vertexText, blank) || std::regex_match(fragmentText, blank)) {
        log("ShaderProgram: empty %s text", std::regex_match(vertexText, blank) ? "vertex" : "fragment");
        return false;
    }
    vertexText_ = vertexText;
    fragmentText_ = fragmentText;
    vertexSource_ = withHeader(vertexText);
    fragmentSource_ = withHeader(fragmentText);
    attributes_ = declarations(vertexText, "attribute");
    // The vertex text goes first, so a uniform declared in both texts keeps the vertex text's
    // type. findUniform looks at the list as it grows, which also drops repeats within one text.
    for (const std::string* text : {&vertexText, &fragmentText})
        for (Declaration& d : declarations(*text, "uniform"))
            if (!isBuiltinUniform(d.name) && !findUniform(d.name)) uniforms_.push_back(std::move(d));
    return true;
}

// Each program is made once, on the first call that asks for it, and later calls return the same
// pointer, so callers may recognise a built-in by its address.
ShaderProgram* ShaderProgram::getBuiltin(Builtin builtin) {
    switch (builtin) {
        case Builtin::PositionTextureColor: {
            static ShaderProgram* const program =
                makeBuiltin(kTextureColorVertex, kTextureColorFragment, [](const FragmentInput& in) -> std::optional<Color4F> {
                    return multiply(in.vertexColor, in.texel(in.texCoord));
                });
            return program;
        }
        case Builtin::PositionColor: {
            static ShaderProgram* const program = makeBuiltin(
                kColorVertex, kColorFragment, [](const FragmentInput& in) -> std::optional<Color4F> { return in.vertexColor; });
            return program;
        }
    }
    return nullptr;
}

bool ShaderProgram::hasAttribute(const std::string& name) const {
    for (const Declaration& d : attributes_)
        if (d.name == name) return true;
    return false;
}

// The pointer leads into uniforms_, which is filled only in initWithSources, so it holds as long
// as the program does.
const ShaderProgram::Declaration* ShaderProgram::findUniform(const std::string& name) const {
    for (const Declaration& d : uniforms_)
        if (d.name == name) return &d;
    return nullptr;
}

}  // namespace engine
