// FeelRecord: the run's list of the game's moments (footfall, throw, near miss, crush,
// impact, win, fail, stop hint) and of what answered them (impulse, haptic, sound,
// particles, spawn), each with its frame, in the order they came. The state dump lists it
// (section "feel"), so a run can be read moment by moment; each run (engine) keeps its own. Beside it, the two
// questions the feel code asks of the player's settings and the audio manager.
#pragma once

#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace stomp::feel {

// Adds a line to the record, in the current frame.
void Note(const std::string& what, std::map<std::string, Value> detail = {});
// Plays the sound definition of that name from the audio manager's category at `at`, and
// notes it; a name the category lacks is said once and skipped.
void Sound(const std::string& name, Vector3 at);
// True when the player asked for reduced motion: no shake, no slow motion, no fast flashes.
bool ReducedMotion();

}  // namespace stomp::feel
