// The headless program's window side: it has no window libraries, so a run that asks for a
// window or a screenshot is handed over, arguments and all, to the window program beside it
// (stomp-window), which replaces this process. Headless runs never come here, and so start
// without loading SDL, OpenGL or the libraries they load.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/Runner.h"
#include "app/Window.h"

namespace stomp::app {

namespace {
constexpr const char* kWindowProgram = "stomp-window";

// Returns only when the window program cannot be started, with the reason.
std::string HandOver() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string program = (ec ? std::filesystem::path(".") : self.parent_path()) / kWindowProgram;
  char** argv = CommandLine();
  if (!argv) return "no command line to hand over";
  std::cout.flush();
  std::fflush(nullptr);
  execv(program.c_str(), argv);
  return "cannot start the window program \"" + program + "\": " + std::strerror(errno);
}
}  // namespace

std::unique_ptr<Offscreen> OpenOffscreen(int, int, std::string& error) {
  error = HandOver();
  return nullptr;
}

int RunWindowMode(const Options&) {
  std::cerr << "stomp: " << HandOver() << "\n";
  return kNoDevice;
}

}  // namespace stomp::app
