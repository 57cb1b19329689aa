// Settings of the device services: the "services" section of the current engine's
// project.json, overridden by environment variables.
#pragma once

#include <string>

namespace stomp {

// The environment variable `env` when set and not empty, else the string `key` of the
// "services" section, else "".
std::string ServiceSetting(const char* key, const char* env);
// The current engine's data folder, "" when there is none.
std::string ServiceDataDir();

}  // namespace stomp
