#include "game/street/StreetBuilder.h"

#include <algorithm>
#include <cmath>

#include "game/actors/CreatNpc.h"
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
  // The street of the day: one band for the whole street, its place within the band and the
  // street's length from the date.
  StreetRandom day(seed_ ^ 0x5bd1e995ull);
  const int band = day.Range(0, std::max(static_cast<int>(bands.size()) - 1, 0));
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
  const Prefab& kind = kinds[static_cast<size_t>(p.look) % kinds.size()];
  GameObject* piece = Instantiate(kind, {0, 0, z0}, Quaternion::Identity(), transform());
  if (!piece) return;
  pieces_.push_back({piece, builtTo_});
  for (const PlannedLane& l : p.lanes) AddLane(piece, l, z0);
  int n = 0;
  for (const PlannedCrowd& c : p.crowds) AddCrowd(piece, c, z0, n++);
}

void StreetBuilder::AddLane(GameObject* piece, const PlannedLane& l, float z0) {
  if (!lane) return;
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
