/*
 * Holds a shader program together with uniform values checked against its declarations. The typed
 * setters pad their value to four floats and pass it to set(), which rejects a mismatch or stores
 * the value by name. A state needs a program before any setter runs, since set() uses it
 * unchecked.
 */
#include "engine/renderer/ProgramState.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <new>

namespace engine {
namespace {

const char* typeName(UniformType type) {
    switch (type) {
        case UniformType::Float: return "float";
        case UniformType::Vec2: return "vec2";
        case UniformType::Vec4: return "vec4";
        default: return "other";
    }
}

}  // namespace

ProgramState* ProgramState::create(ShaderProgram* program) {
    auto* state = new (std::nothrow) ProgramState();
    // The allocation can yield null, so it is tested before the init call.
    return finishCreate(state, state && state->initWithProgram(program));
}

bool ProgramState::initWithProgram(ShaderProgram* program) {
    if (!program) {
        log("ProgramState: no program");
        return false;
    }
    program_ = program;
    return true;
}

void ProgramState::setUniformFloat(const std::string& name, float value) { set(name, UniformType::Float, {value, 0, 0, 0}); }

void ProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    set(name, UniformType::Vec2, {value.x, value.y, 0, 0});
}

void ProgramState::setUniformVec4(const std::string& name, const Vec4& value) {
    set(name, UniformType::Vec4, {value.x, value.y, value.z, value.w});
}

const UniformValue* ProgramState::findUniformValue(const std::string& name) const {
    for (const UniformValue& value : values_)
        if (value.name == name) return &value;
    return nullptr;
}

void ProgramState::set(const std::string& name, UniformType type, const std::array<float, 4>& values) {
    const ShaderProgram::Declaration* declared = program_->findUniform(name);
    if (!declared || declared->type != type) {
        // insert() reports true only for a new name, which limits the log to one line per name.
        if (reported_.insert(name).second) {
            if (declared)
                log("ProgramState: uniform %s is a %s, not a %s; ignored", name.c_str(), declared->typeName.c_str(),
                    typeName(type));
            else
                log("ProgramState: the program declares no uniform %s; ignored", name.c_str());
        }
        return;
    }
    // Overwriting in place keeps the position of the first set.
    for (UniformValue& value : values_) {
        if (value.name == name) {
            value.values = values;
            return;
        }
    }
    values_.push_back({name, type, values});
}

}  // namespace engine
