#include "platform/core/Application.h"

#include "platform/core/RunContext.h"

namespace stomp {

namespace {
// A request of the run that made it: another engine in the process runs on.
struct QuitRequest {
  bool requested = false;
};
bool& Requested() { return RunContext::Current().Get<QuitRequest>().requested; }
}  // namespace

void Application::Quit() { Requested() = true; }
bool Application::quitRequested() { return Requested(); }
void Application::ResetQuit() { Requested() = false; }

}  // namespace stomp
