#include "platform/core/Object.h"

namespace stomp {

namespace {
int64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), slot_(std::make_shared<ObjectSlot>()) { slot_->ptr = this; }

Object::~Object() { slot_->ptr = nullptr; }

}  // namespace stomp
