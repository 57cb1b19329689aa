/*
 * Holds one process-wide flag; a request stays set until ResetQuit clears it.
 */
#include "platform/core/Application.h"

namespace stomp {

namespace {
bool g_quit = false;
}

void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }

}  // namespace stomp
