#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"

namespace stomp {

Component::~Component() = default;

Transform* Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name; }
bool Component::CompareTag(const std::string& tag) const { return go_->tag == tag; }

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  bool was = enabled_;
  enabled_ = on;
  go_->engine().EnabledChanged(this, was);
}

bool Component::isActiveAndEnabled() const { return enabled_ && go_->activeInHierarchy(); }

RoutineId Component::StartCoroutine(Routine routine) { return go_->engine().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { go_->engine().StopRoutine(id); }
void Component::StopAllCoroutines() { go_->engine().StopRoutines(this); }

void Component::Invoke(const std::string& method, float delay) { go_->engine().InvokeLater(this, method, delay); }
void Component::CancelInvoke(const std::string& method) { go_->engine().CancelInvoke(this, &method); }
void Component::CancelInvoke() { go_->engine().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return go_->engine().IsInvoking(this, method); }

}  // namespace stomp
