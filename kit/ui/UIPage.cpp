#include "kit/ui/UIPage.h"

#include "kit/audio/AudioData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(UIPage);

void UIPage::Reflect(TypeBuilder<UIPage>& r) {
  r.Field("triggerInOnStart", &UIPage::triggerInOnStart);
  r.Field("activeWhenIn", &UIPage::activeWhenIn);
  r.Field("disactiveWhenOut", &UIPage::disactiveWhenOut);
  r.Field("delayDisactive", &UIPage::delayDisactive);
  r.Field("delayIn", &UIPage::delayIn);
  r.Field("delayOut", &UIPage::delayOut);
  r.Field("audioIn", &UIPage::audioIn);
  r.Field("audioOut", &UIPage::audioOut);
  r.Field("onIn", &UIPage::onIn);
  r.Field("onOut", &UIPage::onOut);
  r.State("state", &UIPage::state);
  r.Op("In", &UIPage::In);
  r.Op("Out", &UIPage::Out);
  r.Op("State", &UIPage::SetState);
}

static void PlayIfSet(const AssetRef<AudioData>& audio) {
  if (audio) audio->Play();
}

void UIPage::In() {
  if (activeWhenIn) gameObject()->SetActive(true);
  // A routine cannot run on an inactive object; StartCoroutine refuses it there
  // too, but the pending routines must not be cancelled by a call that does
  // nothing.
  if (!gameObject()->activeInHierarchy()) return;
  StopAllCoroutines();
  StartCoroutine(In_Internal());
}

void UIPage::Out() {
  if (!gameObject()->activeInHierarchy()) return;
  StopAllCoroutines();
  StartCoroutine(Out_Internal());
}

void UIPage::SetState(bool value) {
  state = value;
  if (value)
    In();
  else
    Out();
}

void UIPage::Start() {
  if (triggerInOnStart) onIn.Invoke();
}

Routine UIPage::In_Internal() {
  co_await WaitForSeconds{delayIn};
  state = true;
  PlayIfSet(audioIn);
  onIn.Invoke();
}

Routine UIPage::Out_Internal() {
  co_await WaitForSeconds{delayOut};
  state = false;
  PlayIfSet(audioOut);
  // Started before onOut runs, so an onOut callback that calls In() cancels it.
  if (disactiveWhenOut) StartCoroutine(Disactive());
  onOut.Invoke();
}

Routine UIPage::Disactive() {
  co_await WaitForSeconds{delayDisactive};
  gameObject()->SetActive(false);
}

}  // namespace stomp
