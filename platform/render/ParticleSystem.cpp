/*
 * Emits, ages and draws short-lived particles held in world space, so those already out do not
 * follow the object when it moves. Play resets the clock and the burst cursor; Simulate then turns
 * elapsed time into calls to Emit, which spawns up to the particle limit, and moves, recolours and
 * removes what is alive. Submit only reads the list, drawing flat quads or, with a mesh set,
 * instances of its first part. Stop ends emission alone: live particles go on under Simulate until
 * they expire or Clear drops them.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/render/DrawList.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

// Spawn treats any shape other than Sphere as a cone, so a new enumerator needs a branch there as
// well as a name here.
template <>
struct EnumNames<ParticleSystem::Shape> {
  static constexpr std::pair<const char*, ParticleSystem::Shape> values[] = {{"Sphere", ParticleSystem::Shape::Sphere},
                                                                             {"Cone", ParticleSystem::Shape::Cone}};
};

void ParticleSystem::MainModule::Reflect(StructBuilder<MainModule>& b) {
  b.Field("duration", &MainModule::duration);
  b.Field("loop", &MainModule::loop);
  b.Field("startLifetime", &MainModule::startLifetime);
  b.Field("startSpeed", &MainModule::startSpeed);
  b.Field("startSize", &MainModule::startSize);
  b.Field("startColor", &MainModule::startColor);
  b.Field("gravityModifier", &MainModule::gravityModifier);
  b.Field("playOnAwake", &MainModule::playOnAwake);
  b.Field("maxParticles", &MainModule::maxParticles);
}
void ParticleSystem::Burst::Reflect(StructBuilder<Burst>& b) {
  b.Field("time", &Burst::time);
  b.Field("count", &Burst::count);
}
void ParticleSystem::EmissionModule::Reflect(StructBuilder<EmissionModule>& b) {
  b.Field("enabled", &EmissionModule::enabled);
  b.Field("rateOverTime", &EmissionModule::rateOverTime);
  b.Field("bursts", &EmissionModule::bursts);
}
void ParticleSystem::ShapeModule::Reflect(StructBuilder<ShapeModule>& b) {
  b.Field("shape", &ShapeModule::shape);
  b.Field("radius", &ShapeModule::radius);
  b.Field("angle", &ShapeModule::angle);
}
void ParticleSystem::ColorOverLifetime::Reflect(StructBuilder<ColorOverLifetime>& b) {
  b.Field("enabled", &ColorOverLifetime::enabled);
  b.Field("start", &ColorOverLifetime::start);
  b.Field("end", &ColorOverLifetime::end);
}

STOMP_REGISTER(ParticleSystem);

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& r) {
  r.Base<Renderer>();
  r.Field("main", &ParticleSystem::main);
  r.Field("emission", &ParticleSystem::emission);
  r.Field("shape", &ParticleSystem::shape);
  r.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  r.Field("mesh", &ParticleSystem::mesh);
  r.Field("meshOffset", &ParticleSystem::meshOffset);
  r.Field("meshScale", &ParticleSystem::meshScale);
  r.State("isPlaying", &ParticleSystem::playing_);
  r.State("time", &ParticleSystem::time_);
  r.Op("Play", &ParticleSystem::Play);
  r.Op("Stop", &ParticleSystem::Stop);
  r.Op("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Awake() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A second Play while running does not restart the clock. A fresh start leaves particles from an
  // earlier run in place.
  if (playing_) return;
  playing_ = true;
  time_ = 0, emitAccumulator_ = 0, nextBurst_ = 0;
  // Simulate walks the bursts with a cursor that moves forward through the list, so they must be
  // in time order. Bursts at equal times keep their listed order.
  std::stable_sort(emission.bursts.begin(), emission.bursts.end(),
                   [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::Rand01() {
  // An xorshift generator: a state of 0 would stay 0 for good, so rng_ must start nonzero.
  rng_ ^= rng_ << 13, rng_ ^= rng_ >> 17, rng_ ^= rng_ << 5;
  // 24 bits fit a float exactly, and both 0 and 1 can come out.
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::Emit(int count) {
  // Particles over the limit are dropped, not held back for a later step.
  for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  Vector3 dir;
  Vector3 offset;
  if (shape.shape == Shape::Sphere) {
    // Draws points in a cube until one falls inside the unit ball, which fills the volume evenly.
    // The lower limit keeps a vector of almost no length away from Normalized.
    do dir = {Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1};
    while (dir.SqrMagnitude() > 1 || dir.SqrMagnitude() < 1e-6f);
    offset = dir * shape.radius;
    dir = dir.Normalized();
  } else {
    // Direction and starting place share spin, so particles lean outwards from the object's z
    // axis, by at most shape.angle degrees.
    float a = Rand01() * shape.angle * Mathf::Deg2Rad, spin = Rand01() * 2 * Mathf::PI;
    Vector3 local{std::sin(a) * std::cos(spin), std::sin(a) * std::sin(spin), std::cos(a)};
    // The square root keeps the disc evenly filled: a draw of 0.25 lands at half the radius,
    // within which lies a quarter of the area.
    float r = shape.radius * std::sqrt(Rand01());
    offset = transform()->rotation() * Vector3{r * std::cos(spin), r * std::sin(spin), 0};
    dir = transform()->rotation() * local;
  }
  Particle p;
  p.position = transform()->position() + offset;
  p.velocity = dir * main.startSpeed;
  // Simulate divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(1e-3f, main.startLifetime);
  p.size = main.startSize;
  p.color = main.startColor;
  // Room for the whole burst at the first particle, not a doubling at every few.
  if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::clamp(main.maxParticles, 1, 256)));
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (playing_) {
    float before = time_;
    time_ += dt;
    if (emission.enabled) {
      emitAccumulator_ += emission.rateOverTime * dt;
      // The fraction is carried to the next step: at 10 a second and a dt of 0.25, 2.5 emits 2 and
      // keeps 0.5, and the next step emits 3.
      int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
      // Running before the end check lets a burst timed exactly at duration still fire.
      while (nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= time_)
        Emit(emission.bursts[nextBurst_++].count);
    }
    if (time_ >= main.duration && before < main.duration) {
      // A loop keeps the overshoot: with a duration of 5, a clock at 5.02 goes on from 0.02.
      if (main.loop)
        time_ -= main.duration, nextBurst_ = 0;
      else
        playing_ = false;
    }
  }
  Vector3 g = gameObject()->engine().settings.gravity * main.gravityModifier;
  // Particles spawned above are aged and moved in this same step. Velocity is updated first, so
  // the position uses the new value.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + g * dt;
    p.position = p.position + p.velocity * dt;
    // t passes 1 only for particles that the erase below removes. The colour is worked out afresh
    // from startColor, so changing that recolours live particles too.
    float t = p.age / p.lifetime;
    p.color = colorOverLifetime.enabled
                  ? main.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t)
                  : main.startColor;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

Bounds ParticleSystem::bounds() const {
  // With nothing alive a tiny box at the object stands in, as there is no first particle to start
  // from.
  if (particles_.empty()) return {transform()->position(), {0.01f, 0.01f, 0.01f}};
  Bounds b{particles_[0].position, {}};
  float s = 0;
  for (const Particle& p : particles_) b.Encapsulate(p.position), s = std::max(s, p.size);
  // Positions are centres, so the box grows by half the largest size: sizes 1 and 3 add 1.5 on
  // each side.
  b.extents = b.extents + Vector3{s, s, s} * 0.5f;
  return b;
}

// Particles without a texture of their own are soft round dots.
static const Texture* DefaultDot() {
  // Built on the first call and kept by the static reference, so the returned pointer stays valid
  // for later frames.
  static const AssetRef<Texture> dot = [] {
    auto t = Texture::Create(32, 32, Color::Clear());
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float d = Vector2{x - 15.5f, y - 15.5f}.Magnitude() / 16.0f;
        // Alpha is full out to two thirds of the radius, then falls to 0 at the rim: d = 5/6 gives
        // 0.5.
        t->SetPixel(x, y, Color(1, 1, 1, Mathf::Clamp01((1.0f - d) * 3.0f)));
      }
    return t;
  }();
  return dot.get();
}

void ParticleSystem::Submit(PassBuilder& out) const {
  // SubmitMeshes takes the first part unasked, so a mesh without parts must fall through to the
  // quads.
  if (mesh && !mesh->parts.empty()) return SubmitMeshes(out);
  const Texture* tex = sharedMaterial && sharedMaterial->mainTexture ? sharedMaterial->mainTexture.get() : DefaultDot();
  QuadBatch& b = out.Quads(tex);
  Color tint = EffectiveColor();
  for (const Particle& p : particles_)
    PassBuilder::AddQuad(b, p.position, out.right * (p.size * 0.5f), out.up * (p.size * 0.5f), p.color * tint);
}

void ParticleSystem::SubmitMeshes(PassBuilder& out) const {
  const Color tint = EffectiveColor();
  const Mesh::Part& part = mesh->parts.front();
  const bool transparent = part.material->shader == ShaderKind::Transparent || tint.a < 1.0f;
  MeshBatch* batch = nullptr;
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    // Each piece turns about its own axis (from its place in the list) as it ages: paper
    // fluttering down, the same on every run.
    const float k = static_cast<float>(i);
    const Quaternion turn = Quaternion::Euler(p.age * 420 + k * 37, p.age * 310 + k * 53, k * 71);
    // The right-hand matrix applies first, so meshOffset is scaled by the particle's size and
    // turns with it. An offset of 1 at size 2 moves the mesh by 2.
    const Matrix4x4 m = Matrix4x4::TRS(p.position, turn, Vector3::One() * p.size) *
                        Matrix4x4::TRS(meshOffset, Quaternion::Identity(), meshScale);
    const Color c = p.color * tint;
    // Opaque and faded particles cannot share a batch, so one is requested again when the next
    // particle does not match the batch in hand.
    if (!batch || (c.a < 1.0f) != batch->transparent)
      batch = &out.ModelBatch(mesh.get(), 0, part.material->shader, part.material->mainTexture.get(),
                              transparent || c.a < 1.0f, false, 0);
    batch->instances.push_back({m, c * part.material->color});
  }
}

}  // namespace stomp
