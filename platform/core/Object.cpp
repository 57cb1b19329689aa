#include "platform/core/Object.h"

#include <cassert>

#include "platform/core/RunContext.h"

namespace stomp {

// [SECTION] handle table

HandleTable* HandleTable::directory_[HandleTable::kMaxTables] = {};

namespace {
// Generations come from one counter for every table, so that a handle kept past its table
// (a service record in a static) never matches a slot of a later table under the same tag.
uint32_t g_nextGeneration = 1;
uint32_t g_nextTag = 0;
}  // namespace

HandleTable* HandleTable::Create() {
  for (uint32_t n = 0; n < kMaxTables; ++n) {
    uint32_t tag = (g_nextTag + n) % kMaxTables;
    if (directory_[tag]) continue;
    g_nextTag = tag + 1;
    auto* t = new HandleTable();
    t->tag_ = tag;
    directory_[tag] = t;
    return t;
  }
  assert(false && "more than 256 runs alive at once");
  return nullptr;
}

void HandleTable::Retire() {
  owned_ = false;
  if (live_ == 0) {
    directory_[tag_] = nullptr;
    delete this;
  }
}

void HandleTable::Grow() {
  size_t cap = storage_.empty() ? 256 : storage_.size() * 2;
  storage_.resize(cap);
  slots_ = storage_.data();
}

uint32_t HandleTable::Add(Object* obj, uint32_t& generation) {
  uint32_t slot;
  if (freeHead_) {
    slot = freeHead_ - 1;
    freeHead_ = slots_[slot].nextFree;
  } else {
    if (size_ == storage_.size()) Grow();
    slot = size_++;
    assert(slot <= kSlotMask && "handle table full");
  }
  generation = g_nextGeneration++;
  if (generation == 0) generation = g_nextGeneration++;  // 0 marks an empty handle
  slots_[slot] = {obj, generation};
  ++live_;
  return (tag_ << kSlotBits) | slot;
}

void HandleTable::Remove(uint32_t index, uint32_t generation) {
  HandleTable* t = directory_[index >> kSlotBits];
  if (!t) return;
  uint32_t slot = index & kSlotMask;
  Slot& s = t->slots_[slot];
  if (s.generation != generation) return;
  s = {};
  s.nextFree = t->freeHead_;
  t->freeHead_ = slot + 1;
  if (--t->live_ == 0 && !t->owned_) {
    directory_[t->tag_] = nullptr;
    delete t;
  }
}

// [SECTION] objects

Object::Object() {
  RunContext& run = RunContext::Current();
  id_ = run.nextInstanceId++;
  handleIndex_ = run.handles->Add(this, handleGeneration_);
}

Object::~Object() { HandleTable::Remove(handleIndex_, handleGeneration_); }

// [SECTION] run contexts

RunContext& RunContext::Process() {
  static RunContext process;
  return process;
}

RunContext* RunContext::current_ = nullptr;

RunContext::RunContext() : handles(HandleTable::Create()) {}

RunContext::~RunContext() {
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
    if (it->ptr) it->destroy(it->ptr);
  handles->Retire();
}

size_t RunContext::NextSlot() {
  static size_t next = 0;
  return next++;
}

}  // namespace stomp
