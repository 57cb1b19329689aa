// The JSON type of level data and the state dump (insertion order kept for stable dumps).
#pragma once

#include <nlohmann/json.hpp>

namespace stomp {
using Json = nlohmann::ordered_json;
}
