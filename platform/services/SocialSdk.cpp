/*
 * Keeps the SDK's state for the current run: the app id, the hide/show callback and a count of
 * activations. Initialize must find an app id before ActivateApp counts anything.
 */
#include "platform/services/SocialSdk.h"

#include "platform/core/Log.h"
#include "platform/core/RunContext.h"
#include "platform/services/ServiceSettings.h"

namespace stomp {

namespace {
struct SocialState {
  bool initialized = false;
  bool warned = false;
  int activations = 0;
  std::string appId;
  SocialSdk::HideShowCallback hideShow;
};
SocialState& SocialRun() { return RunContext::Current().Get<SocialState>(); }
}  // namespace

bool SocialSdk::IsInitialized() { return SocialRun().initialized; }

void SocialSdk::Initialize(InitCompleteCallback initComplete, HideShowCallback hideShow) {
  SocialState& s = SocialRun();
  // After a success, later calls keep the first id and callback; after a failure, each call looks
  // for the id again.
  if (!s.initialized) {
    s.appId = ServiceSetting("socialAppId", "STOMP_SOCIAL_APP_ID");
    s.initialized = !s.appId.empty();
    // Stored even without an app id, so SetGameShown works after a failed initialisation too.
    s.hideShow = std::move(hideShow);
    if (!s.initialized && !s.warned) {
      s.warned = true;  // the caller reports the failure in its own words; this says why
      Log::Warning("SocialSdk: no app id (services.socialAppId in project.json or STOMP_SOCIAL_APP_ID)");
    }
  }
  // Runs last, so the callback already sees the final state.
  if (initComplete) initComplete();
}

void SocialSdk::ActivateApp() {
  if (!SocialRun().initialized) {
    Log::Warning("SocialSdk: ActivateApp before a successful Initialize (ignored)");
    return;
  }
  ++SocialRun().activations;
}

int SocialSdk::activateAppCount() { return SocialRun().activations; }
const std::string& SocialSdk::appId() { return SocialRun().appId; }

void SocialSdk::SetGameShown(bool isGameShown) {
  // Copied first: the callback may initialise again and replace itself.
  auto cb = SocialRun().hideShow;
  if (cb) cb(isGameShown);
}

void SocialSdk::Reset() { SocialRun() = SocialState{}; }

}  // namespace stomp
