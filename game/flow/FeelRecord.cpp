/*
 * Collects the lines of the feel record in storage that belongs to the current run, and plays
 * sounds by name with a matching note. Note is the one writer of the list; Sound adds its line
 * only after it has found the definition and asked for it to play.
 */
#include "game/flow/FeelRecord.h"

#include <set>
#include <vector>

#include "game/flow/Progress.h"
#include "kit/audio/AudioCategory.h"
#include "kit/audio/AudioData.h"
#include "kit/audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/RunContext.h"
#include "platform/core/Time.h"
#include "platform/scene/DumpSection.h"

namespace stomp::feel {

namespace {
struct Line {
  long long frame = 0;
  std::string what;
  std::map<std::string, Value> detail;
  static void Reflect(StructBuilder<Line>& b) {
    b.Field("frame", &Line::frame).Field("what", &Line::what).Field("detail", &Line::detail);
  }
};
// Kept by the run, as every record the dump shows: each engine lists its own moments.
struct Record {
  std::vector<Line> list;
  std::set<std::string> missing;  // sound names already said to be missing
};
Record& Run() { return RunContext::Current().Get<Record>(); }
std::vector<Line>& Tally() { return Run().list; }
constexpr size_t kKept = 1024;

// The initialiser exists for its side effect: it registers the dump section during static
// initialisation, without a call from elsewhere.
const bool kDumpRegistered [[maybe_unused]] = [] {
  RegisterDumpRecord<std::vector<Line>>("feel", [] { return Tally(); });
  return true;
}();
}  // namespace

void Note(const std::string& what, std::map<std::string, Value> detail) {
  // The list holds the first 1024 lines; later ones are dropped, not rotated in.
  if (Tally().size() < kKept) Tally().push_back({Time::frameCount(), what, std::move(detail)});
}

void Sound(const std::string& name, Vector3 at) {
  AudioManager* m = AudioManager::Instance();
  if (!m) return;
  AssetRef<AudioData> data = m->category ? (*m->category)[name] : nullptr;
  if (!data) {
    // insert().second is true only for a name not yet in the set, so a sound missing at every step
    // warns once per run.
    if (Run().missing.insert(name).second)
      Log::Warning("Feel: no sound \"" + name + "\" in the audio category; silent");
    return;
  }
  m->Play(data, at, 1);
  Note("sound", {{"sound", name}});
}

bool ReducedMotion() { return Progress::Get().settings.reducedMotion; }

}  // namespace stomp::feel
