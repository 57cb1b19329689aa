// SocialSdk: the social platform's SDK as the game sees it: an initialised query,
// initialisation with an init-complete callback and a hide/show callback, and the
// activate-app event. Initialisation needs an app id: the environment variable
// STOMP_SOCIAL_APP_ID, else "socialAppId" in the "services" section of project.json.
// Without one initialisation fails (the init-complete callback still runs and finds the SDK
// uninitialised). The SDK covers the game by calling hide/show; SetGameShown is that call,
// for tests and for the window's focus changes.
#pragma once

#include <functional>
#include <string>

namespace stomp {

class SocialSdk {
 public:
  using InitCompleteCallback = std::function<void()>;
  using HideShowCallback = std::function<void(bool isGameShown)>;

  static bool IsInitialized();
  // Runs `initComplete` before returning (there is no network to wait for).
  static void Initialize(InitCompleteCallback initComplete, HideShowCallback hideShow);
  static void ActivateApp();
  static int activateAppCount();
  static const std::string& appId();

  // The SDK's overlay hides (false) or shows (true) the game: calls the hide/show callback.
  static void SetGameShown(bool isGameShown);
  static void Reset();  // uninitialised, callbacks and counts cleared (tests, a new run)
};

}  // namespace stomp
