/*
 * Compares the engine's live tracked objects with a list stored earlier, matching them by number,
 * and describes the difference as text. The constructor makes sure tracking is on before it stores
 * the count and the list. changes() takes both again and sorts the differences into objects made
 * and objects gone, leaving action managers out of both groups.
 */
#include "support/ObjectCensus.h"

#include "engine/renderer/ShaderProgram.h"

#include <cstdint>
#include <map>
#include <set>
#include <sstream>

namespace testing_support {
namespace {

bool trackingStarted() {
    // The static initialiser runs once in the process, so later censuses leave tracking as it is.
    static const bool started = [] {
        // What the engine keeps for the whole process is made before
        // tracking, so that no test is named for making it first.
        engine::ShaderProgram::getBuiltin(engine::ShaderProgram::Builtin::PositionTextureColor);
        engine::ShaderProgram::getBuiltin(engine::ShaderProgram::Builtin::PositionColor);
        engine::Ref::trackLiveObjects(true);
        return true;
    }();
    return started;
}

// "2 × zv::Foo, engine::Node" for a list of objects.
std::string byType(const std::vector<const engine::Ref::LiveObject*>& objects) {
    std::map<std::string, int> counts;
    for (const auto* object : objects) ++counts[object->type];
    std::ostringstream out;
    const char* separator = "";
    // The map is ordered by type, so the text does not depend on the order of the objects:
    // "engine::Node, 2 x zv::Foo".
    for (const auto& [type, count] : counts) {
        out << separator;
        if (count > 1) out << count << " x ";
        out << type;
        separator = ", ";
    }
    return out.str();
}

// Each reset of the director makes its action manager anew.
bool isEngineService(const engine::Ref::LiveObject& object) { return object.type == "engine::ActionManager"; }

}  // namespace

ObjectCensus::ObjectCensus() {
    trackingStarted();
    count_ = engine::Ref::liveCount();
    objects_ = engine::Ref::trackedObjects();
}

std::string ObjectCensus::changes() const {
    const long now = engine::Ref::liveCount();
    const std::vector<engine::Ref::LiveObject> live = engine::Ref::trackedObjects();
    std::set<uint64_t> then;
    for (const auto& object : objects_) then.insert(object.number);
    std::set<uint64_t> still;
    std::vector<const engine::Ref::LiveObject*> made;
    for (const auto& object : live) {
        if (then.count(object.number)) still.insert(object.number);
        else if (!isEngineService(object)) made.push_back(&object);
    }
    std::vector<const engine::Ref::LiveObject*> gone;
    for (const auto& object : objects_)
        if (!still.count(object.number) && !isEngineService(object)) gone.push_back(&object);
    // The count alone is not enough: with 10 objects before and 10 after, one may have gone and
    // another been made, which the two lists show.
    if (now == count_ && made.empty() && gone.empty()) return {};
    std::ostringstream out;
    out << "engine objects: " << count_ << " alive before, " << now << " after";
    if (!made.empty()) out << "; made and left alive: " << byType(made);
    if (!gone.empty()) out << "; of before, gone: " << byType(gone);
    return out.str();
}

}  // namespace testing_support
