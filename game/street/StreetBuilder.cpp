#include "game/street/StreetBuilder.h"

#include <algorithm>
#include <cmath>

#include "game/actors/CreatNpc.h"
#include "game/actors/StartOnWalk.h"
#include "game/actors/Street.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Clock.h"

namespace stomp {

STOMP_REGISTER(StreetBuilder);

void StreetBand::Reflect(StructBuilder<StreetBand>& b) {
  b.Field("intervalMin", &StreetBand::intervalMin);
  b.Field("intervalMax", &StreetBand::intervalMax);
  b.Field("jitter", &StreetBand::jitter);
  b.Field("lanesMin", &StreetBand::lanesMin);
  b.Field("lanesMax", &StreetBand::lanesMax);
  b.Field("crowd", &StreetBand::crowd);
  b.Field("blocksMin", &StreetBand::blocksMin);
  b.Field("blocksMax", &StreetBand::blocksMax);
  b.Field("crowdInterval", &StreetBand::crowdInterval);
}

void StreetBuilder::Reflect(TypeBuilder<StreetBuilder>& r) {
  r.Field("stride", &StreetBuilder::stride);
  r.Field("firstFall", &StreetBuilder::firstFall);
  r.Field("firstFallTime", &StreetBuilder::firstFallTime);
  r.Field("stepTime", &StreetBuilder::stepTime);
  r.Field("footX", &StreetBuilder::footX);
  r.Field("carSpeed", &StreetBuilder::carSpeed);
  r.Field("endless", &StreetBuilder::endless);
  r.Field("stepsMin", &StreetBuilder::stepsMin);
  r.Field("stepsMax", &StreetBuilder::stepsMax);
  r.Field("ahead", &StreetBuilder::ahead);
  r.Field("behind", &StreetBuilder::behind);
  r.Field("bandLength", &StreetBuilder::bandLength);
  r.Field("bands", &StreetBuilder::bands);
  r.Field("blocks", &StreetBuilder::blocks);
  r.Field("crossings", &StreetBuilder::crossings);
  r.Field("crosswalk", &StreetBuilder::crosswalk);
  r.Field("lane", &StreetBuilder::lane);
  r.Field("crowd", &StreetBuilder::crowd);
  r.Field("cars", &StreetBuilder::cars);
  r.Field("people", &StreetBuilder::people);
  r.Field("finish", &StreetBuilder::finish);
  r.State("date", &StreetBuilder::date_);
  r.State("length", &StreetBuilder::length_);
  r.State("builtTo", &StreetBuilder::builtTo_);
  r.State("built", &StreetBuilder::built_);
}

namespace {
constexpr int kBehindStart = 4;  // blocks behind the giant's start
}  // namespace

void StreetBuilder::Awake() {
  giant_ = TaggedTransform("Player");
  if (endless) {
    // One draw from the run's generator: a seeded run builds the same endless street.
    seed_ = static_cast<uint64_t>(Random::Range(0, 1 << 30)) * 2654435761ull + 1;
  } else {
    date_ = Clock::Today();
    seed_ = StreetSeed(date_);
  }
  plan_ = std::make_unique<StreetPlanner>(seed_, bands);
  if (blocks.empty() || crossings.empty()) Log::Error("StreetBuilder: no blocks or no cross streets to build from");
  plan_->StartAt(-kBehindStart * StreetPlanner::kBlockStrides);
  builtTo_ = Landing(plan_->step()) - kPieceStart;
  if (endless) {
    GrowAndTrim();
    return;
  }
  // The street of the day: one band for the whole street (past the first, which teaches),
  // its place within the band and the street's length from the date.
  StreetRandom day(seed_ ^ 0x5bd1e995ull);
  const int last = std::max(static_cast<int>(bands.size()) - 1, 0);
  const int band = day.Range(std::min(1, last), last);
  const float hardness = day.Value();
  const int steps = day.Range(stepsMin, std::max(stepsMin, stepsMax));
  while (plan_->step() < steps) Add(plan_->Next(band, hardness));
  // Houses past the finish, so that the street does not end at the gate.
  length_ = Landing(steps) + 1.0f;
  for (int i = 0; i < 3; ++i) Add(plan_->Next(band, hardness));
  if (finish) {
    Vector3 at = finish->position();
    at.z = length_;
    finish->SetPosition(at);
  }
}

float StreetBuilder::GiantZ() const { return giant_ ? giant_->position().z : 0.0f; }

void StreetBuilder::Update() {
  if (endless) GrowAndTrim();
}

void StreetBuilder::GrowAndTrim() {
  if (blocks.empty() || crossings.empty()) return;
  const float z = GiantZ();
  while (builtTo_ < z + ahead) {
    const float walked = std::max(0.0f, builtTo_);
    const int band = static_cast<int>(walked / std::max(bandLength, 1.0f));
    const float within = std::fmod(walked, std::max(bandLength, 1.0f)) / std::max(bandLength, 1.0f);
    Add(plan_->Next(band, band >= static_cast<int>(bands.size()) ? 1.0f : within));
  }
  while (!pieces_.empty() && pieces_.front().end < z - behind) {
    if (GameObject* g = pieces_.front().object.get()) Destroy(g);
    pieces_.pop_front();
  }
}

void StreetBuilder::Add(const StreetPiece& p) {
  const std::vector<Prefab>& kinds = p.kind == StreetPiece::Kind::Block ? blocks : crossings;
  const float z0 = Landing(p.step) - kPieceStart;
  builtTo_ = z0 + stride * static_cast<float>(p.strides);
  ++built_;
  if (kinds.empty()) return;
  // A block's look is drawn; a cross street is the one with as many lanes as planned.
  const size_t pick = p.kind == StreetPiece::Kind::Block
                          ? static_cast<size_t>(p.look) % kinds.size()
                          : std::min(std::max<size_t>(p.lanes.size(), 1) - 1, kinds.size() - 1);
  const Prefab& kind = kinds[pick];
  GameObject* piece = Instantiate(kind, {0, 0, z0}, Quaternion::Identity(), transform());
  if (!piece) return;
  pieces_.push_back({piece, builtTo_});
  for (const PlannedLane& l : p.lanes) {
    AddLane(piece, l, z0, !lessonGiven_);
    lessonGiven_ = true;
  }
  int n = 0;
  for (const PlannedCrowd& c : p.crowds) AddCrowd(piece, c, z0, n++);
}

void StreetBuilder::AddLane(GameObject* piece, const PlannedLane& planned, float z0, bool lesson) {
  if (!lane) return;
  // The first car comes from the near end (westbound, from inside the right end): from the
  // far one it could not reach the first footfalls in time.
  PlannedLane l = planned;
  if (lesson) l.east = false;
  const float z = Landing(l.step) + kOnLane - z0;
  // Eastbound cars start beyond the left end of the cross street, westbound ones inside
  // its right end; a spawner sends its cars along its own forward.
  const Vector3 at{l.east ? kEastX : kWestX, 1.0f, z};
  const Quaternion turn = Quaternion::Euler(0, l.east ? 90.0f : -90.0f, 0);
  GameObject* g = Instantiate(lane, piece->transform());
  if (!g) return;
  g->transform()->SetLocalPosition(at);
  g->transform()->SetLocalRotation(turn);
  if (auto* s = g->GetComponent<CreatNpc>()) {
    s->isCreatCharacter = false;
    s->Car = cars;
    s->interval = l.interval;
    s->jitter = l.jitter;
    s->firstDelay = l.firstDelay;
    s->waitForRoom = true;
    if (lesson) {
      // The car appears a metre along the spawner's forward and drives to the foot.
      const float foot = l.step % 2 == 0 ? -footX : footX;
      const float travel = (l.east ? foot - (kEastX + 1) : (kWestX - 1) - foot) / std::max(carSpeed, 0.1f);
      s->firstDelay = std::max(0.0f, firstFallTime + stepTime * static_cast<float>(l.step) - travel);
      if (auto* wait = g->AddComponent<StartOnWalk>()) wait->spawner = s;
    }
  }
}

void StreetBuilder::AddCrowd(GameObject* piece, const PlannedCrowd& c, float z0, int n) {
  const float z = Landing(c.step) + kOnLane - z0;
  if (crosswalk) {
    if (GameObject* stripes = Instantiate(crosswalk, piece->transform()))
      stripes->transform()->SetLocalPosition({0, 0, z});
  }
  if (!crowd || people.empty()) return;
  const bool left = (c.step + n) % 2 == 0;
  GameObject* g = Instantiate(crowd, piece->transform());
  if (!g) return;
  g->transform()->SetLocalPosition({left ? -kCrowdX : kCrowdX, 0.05f, z});
  g->transform()->SetLocalRotation(Quaternion::Euler(0, left ? 90.0f : -90.0f, 0));
  if (auto* s = g->GetComponent<CreatNpc>()) {
    s->isCreatCharacter = true;
    s->Npc = people[static_cast<size_t>(c.step) % people.size()];
    s->interval = c.interval;
    s->jitter = 2.0f;
    s->firstDelay = c.firstDelay;
  }
}

}  // namespace stomp
