#pragma once

// Included before every RapidJSON header of the project (the build forces
// it in): a failed RapidJSON assertion throws RapidJsonAssertion instead of
// aborting the game. BoundedJson, the parse of every text from outside,
// catches it and reports a failed parse.

#include <stdexcept>

#if defined(RAPIDJSON_ASSERT) && !defined(ZV_RAPIDJSON_ASSERT_THROWS)
#error "RapidJSON was included before engine/base/RapidJsonAssert.h"
#endif

namespace engine {

class RapidJsonAssertion : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace engine

#ifndef ZV_RAPIDJSON_ASSERT_THROWS
#define ZV_RAPIDJSON_ASSERT_THROWS 1
#define RAPIDJSON_ASSERT(x) \
    ((x) ? static_cast<void>(0) : throw ::engine::RapidJsonAssertion("RapidJSON assertion failed: " #x))
#endif
