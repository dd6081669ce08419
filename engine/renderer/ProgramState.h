#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec4.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/UniformValue.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

// A node's own use of a program: the program and the uniform values set
// on it. Each draw command takes a copy of the values as they are when the
// node draws. A name the program does not declare, or declares with another
// type, is logged once and ignored.
class ProgramState : public Ref {
public:
    // Autoreleased; null with a log line without a program.
    static ProgramState* create(ShaderProgram* program);

    ShaderProgram* getProgram() const { return program_.get(); }

    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec4(const std::string& name, const Vec4& value);

    // In the order first set.
    const std::vector<UniformValue>& getUniformValues() const { return values_; }
    const UniformValue* findUniformValue(const std::string& name) const;

protected:
    ProgramState() = default;
    ~ProgramState() override = default;
    bool initWithProgram(ShaderProgram* program);

private:
    void set(const std::string& name, UniformType type, const std::array<float, 4>& values);

    RefPtr<ShaderProgram> program_;
    std::vector<UniformValue> values_;
    std::set<std::string> reported_;
};

}  // namespace engine
