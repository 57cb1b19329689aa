/*
 * Gives callers their two ways into the tweening library: the chained Tween handle and the To
 * functions that make motions. A handle owns nothing; its calls lock a weak reference to the core
 * and look the motion up by kind, slot and generation, so a call on an ended motion falls through
 * without effect. TweenModule holds the core and forwards to it, and the Tweening functions
 * forward to the module of whichever engine is current at the call.
 */
#include "platform/tween/Tween.h"

#include "platform/scene/Engine.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenModule.h"

namespace stomp {

// [SECTION] handle

namespace {
// The motion behind a handle, or null once it ended or its engine went away.
template <class Fn>
void WithHeader(const std::weak_ptr<TweenCore>& weak, const Tween& t, Fn fn) {
  // The locked pointer lasts until `fn` returns, so the core can't go away while the header is
  // being written.
  if (auto core = weak.lock())
    if (MotionView m = core->Find(t)) fn(m);
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  WithHeader(core_, *this, [ease](MotionView m) { m.h->ease = ease; });
  return *this;
}

// Negative and NaN delays fail the comparison and become 0. The update subtracts the delay from
// the elapsed time, so changing it on a started motion shifts its progress.
Tween& Tween::SetDelay(float seconds) {
  WithHeader(core_, *this, [seconds](MotionView m) { m.h->delay = seconds > 0 ? seconds : 0; });
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  WithHeader(core_, *this, [ignoreTimeScale](MotionView m) { m.h->realTime = ignoreTimeScale; });
  return *this;
}

// Capturing `fn` by reference is sound because WithHeader runs the lambda before it returns. A
// second call replaces the first callback.
Tween& Tween::OnComplete(std::function<void()> fn) {
  WithHeader(core_, *this, [&fn](MotionView m) { *m.onComplete = std::move(fn); });
  return *this;
}

// The separate `linked` flag is needed because an empty reference alone can't tell a motion that
// was never linked from one whose component is gone. Passing null removes the link.
Tween& Tween::SetLink(Component* owner) {
  WithHeader(core_, *this, [owner](MotionView m) {
    m.h->link = Ref<Component>(owner);
    m.h->linked = owner != nullptr;
  });
  return *this;
}

void Tween::Kill() {
  if (auto core = core_.lock()) core->Kill(*this);
}

bool Tween::IsActive() const {
  bool active = false;
  WithHeader(core_, *this, [&active](MotionView) { active = true; });
  return active;
}

// `started` turns true in the update that finds the delay over, so even a motion without delay
// reports false until its first counted update.
bool Tween::IsPlaying() const {
  bool playing = false;
  WithHeader(core_, *this, [&playing](MotionView m) { playing = m.h->started; });
  return playing;
}

// owner_before compares which core the handles belong to without locking it, so the answer stays
// right after the engine went away. Slot 0, generation 1 of two engines are thus different
// motions.
bool Tween::operator==(const Tween& o) const {
  return slot_ == o.slot_ && generation_ == o.generation_ && kind_ == o.kind_ && !core_.owner_before(o.core_) &&
         !o.core_.owner_before(core_);
}

// [SECTION] module

TweenModule::TweenModule(Engine& engine) : EngineModule(engine), core_(std::make_shared<TweenCore>()) {}
// Drops the module's strong reference to the core; handles hold weak ones, so they turn inactive
// with it.
TweenModule::~TweenModule() = default;

void TweenModule::LateUpdate(float dt, float unscaledDt) { core_->Update(dt, unscaledDt); }

Tween TweenModule::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return core_->Make<float>(std::move(get), std::move(set), end, duration);
}
Tween TweenModule::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return core_->Make<Color>(std::move(get), std::move(set), end, duration);
}
Tween TweenModule::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
  return core_->Make<Vector3>(std::move(get), std::move(set), end, duration);
}
Tween TweenModule::To(std::function<Vector4()> get, std::function<void(Vector4)> set, Vector4 end, float duration) {
  return core_->Make<Vector4>(std::move(get), std::move(set), end, duration);
}

// The pointer is kept, not the value behind it, so `value` must stay valid for as long as the
// motion is active. With no `apply`, the pool marks the motion as one that writes directly.
template <class T>
Tween TweenModule::To(T* value, T end, float duration) {
  return core_->Make<T>(MotionTarget<T>{value, nullptr, nullptr}, end, duration);
}
template <class T>
Tween TweenModule::To(T* current, void (*apply)(void*, T), void* obj, T end, float duration) {
  return core_->Make<T>(MotionTarget<T>{current, apply, obj}, end, duration);
}

// The template bodies exist only here, so other files link against these instantiations and
// specialisations. A type without its own line below compiles against the header but doesn't link.
#define STOMP_TWEEN_TYPED(T)                                                               \
  template Tween TweenModule::To<T>(T*, T, float);                                         \
  template Tween TweenModule::To<T>(T*, void (*)(void*, T), void*, T, float);              \
  template <>                                                                              \
  Tween Tweening::To<T>(T * value, T end, float d) {                                       \
    return Engine::Current().GetModule<TweenModule>().To(value, end, d);                   \
  }                                                                                        \
  template <>                                                                              \
  Tween Tweening::To<T>(T * current, void (*apply)(void*, T), void* obj, T end, float d) { \
    return Engine::Current().GetModule<TweenModule>().To(current, apply, obj, end, d);     \
  }
STOMP_TWEEN_TYPED(float)
STOMP_TWEEN_TYPED(Color)
STOMP_TWEEN_TYPED(Vector3)
STOMP_TWEEN_TYPED(Vector4)
#undef STOMP_TWEEN_TYPED

int TweenModule::ActiveCount() const { return core_->ActiveCount(); }
// Completion callbacks don't run, and every handle reads as inactive as soon as this returns, even
// when called from a setter.
void TweenModule::KillAll() { core_->KillAll(); }
// A negative count becomes 0; cast directly, -1 would turn into the largest size_t.
void TweenModule::Reserve(int motions) { core_->Reserve(motions > 0 ? static_cast<size_t>(motions) : 0); }

// [SECTION] shorthands

namespace Tweening {
namespace {
TweenModule& Module() { return Engine::Current().GetModule<TweenModule>(); }
}  // namespace

Tween To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return Module().To(std::move(g), std::move(s), end, d);
}
Tween To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
  return Module().To(std::move(g), std::move(s), end, d);
}
Tween To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
  return Module().To(std::move(g), std::move(s), end, d);
}
Tween To(std::function<Vector4()> g, std::function<void(Vector4)> s, Vector4 end, float d) {
  return Module().To(std::move(g), std::move(s), end, d);
}
int ActiveCount() { return Module().ActiveCount(); }
void KillAll() { Module().KillAll(); }
}  // namespace Tweening

}  // namespace stomp
