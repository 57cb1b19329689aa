// Levels: which of the project's scenes are levels. Scene 0 is the title; the levels follow
// it; the streets that are not levels (the street of the day,
// the endless street) come after the last one.
#pragma once

#include <string>

namespace stomp {

class ContentProvider;

inline constexpr const char* kDailyScene = "Daily Street";
inline constexpr const char* kEndlessScene = "Endless Street";

// The number of levels: the scenes after the title up to the first of the streets.
int LevelCount(const ContentProvider* content);
bool IsLevel(const ContentProvider* content, int buildIndex);

}  // namespace stomp
