#pragma once

#include <new>

namespace engine {

// Finishes a static create(): hands a successfully initialised object to the
// autorelease pool, or releases it and yields null when allocation or init
// failed. Typical use:
//   static MyNode* create(int n) {
//       auto* node = new (std::nothrow) MyNode();
//       return engine::finishCreate(node, node && node->init(n));
//   }
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (!object) return nullptr;
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine

// Declares `static Type* create()` built on `bool init()`.
#define ENGINE_CREATE_FUNC(Type)                                   \
    static Type* create() {                                        \
        Type* object = new (std::nothrow) Type();                  \
        return ::engine::finishCreate(object, object && object->init()); \
    }
