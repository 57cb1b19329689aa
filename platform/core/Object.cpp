#include "platform/core/Object.h"

#include <atomic>
#include <cassert>
#include <mutex>

#include "platform/core/RunContext.h"

namespace stomp {

// [SECTION] handle table

std::atomic<HandleTable*> HandleTable::directory_[HandleTable::kMaxTables] = {};

namespace {
// Generations come from one counter for every table, so that a handle kept past its table
// (a service record in a static) never matches a slot of a later table under the same tag.
// A thread takes them from it a block at a time (runs on several threads number their
// objects without contending for the counter).
constexpr uint32_t kGenerationBlock = 4096;
std::atomic<uint32_t> g_nextGenerationBlock{1};
thread_local uint32_t t_nextGeneration = 0, t_generationsLeft = 0;

uint32_t NextGeneration() {
  if (t_generationsLeft == 0) {
    t_nextGeneration = g_nextGenerationBlock.fetch_add(kGenerationBlock, std::memory_order_relaxed);
    t_generationsLeft = kGenerationBlock;
  }
  --t_generationsLeft;
  return t_nextGeneration++;
}

// Tags are given out (and their directory entries set) under the lock; each table's own
// entry is read and cleared by the thread of its run.
std::mutex g_tagsLock;
uint32_t g_nextTag = 0;
}  // namespace

HandleTable* HandleTable::Create() {
  std::lock_guard lock(g_tagsLock);
  for (uint32_t n = 0; n < kMaxTables; ++n) {
    uint32_t tag = (g_nextTag + n) % kMaxTables;
    if (directory_[tag].load(std::memory_order_relaxed)) continue;
    g_nextTag = tag + 1;
    auto* t = new HandleTable();
    t->tag_ = tag;
    directory_[tag].store(t, std::memory_order_relaxed);
    return t;
  }
  assert(false && "more than 256 runs alive at once");
  return nullptr;
}

void HandleTable::Retire() {
  owned_ = false;
  if (live_ == 0) Drop(this);
}

void HandleTable::Drop(HandleTable* t) {
  std::lock_guard lock(g_tagsLock);
  directory_[t->tag_].store(nullptr, std::memory_order_relaxed);
  delete t;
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
  generation = NextGeneration();
  if (generation == 0) generation = NextGeneration();  // 0 marks an empty handle
  slots_[slot] = {obj, generation};
  ++live_;
  return (tag_ << kSlotBits) | slot;
}

void HandleTable::Remove(uint32_t index, uint32_t generation) {
  HandleTable* t = directory_[index >> kSlotBits].load(std::memory_order_relaxed);
  if (!t) return;
  uint32_t slot = index & kSlotMask;
  Slot& s = t->slots_[slot];
  if (s.generation != generation) return;
  s = {};
  s.nextFree = t->freeHead_;
  t->freeHead_ = slot + 1;
  if (--t->live_ == 0 && !t->owned_) Drop(t);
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
  static thread_local RunContext process;
  return process;
}

thread_local RunContext* RunContext::current_ = nullptr;

RunContext::RunContext() : handles(HandleTable::Create()) {}

RunContext::~RunContext() {
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
    if (it->ptr) it->destroy(it->ptr);
  handles->Retire();
}

size_t RunContext::NextSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace stomp
