// Scratch space of one test process: test programs of other checkouts may share the
// temporary folder, and several of ours run at once.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace stomp::test {

inline std::string Scratch() {
  static const std::string dir = [] {
    const std::filesystem::path p =
        std::filesystem::path(::testing::TempDir()) / ("stomp_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return dir;
}

}  // namespace stomp::test
