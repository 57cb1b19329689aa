// ParticleSystem: billboard particles emitted over time and in bursts from a sphere or a
// cone, moved by speed and gravity, coloured over their lifetime. With a mesh each particle
// is that model mesh (a paper piece) instead of a dot, tumbling as it ages, `size` times
// as large as the mesh is at `meshScale` (its node's placement in the model file). Advances with game time
// in the render module's late-update slot.
#pragma once

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

template <class S>
class StructBuilder;

class ParticleSystem : public Renderer {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float gravityModifier = 0;
    bool playOnAwake = true;
    int maxParticles = 1000;
    static void Reflect(StructBuilder<MainModule>& b);
  };
  struct Burst {
    float time = 0;
    int count = 30;
    static void Reflect(StructBuilder<Burst>& b);
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    static void Reflect(StructBuilder<EmissionModule>& b);
  };
  enum class Shape { Sphere, Cone };
  struct ShapeModule {
    Shape shape = Shape::Cone;
    float radius = 1;
    float angle = 25;  // cone half-angle, degrees
    static void Reflect(StructBuilder<ShapeModule>& b);
  };
  struct ColorOverLifetime {
    bool enabled = false;
    Color start = Color::White();
    Color end = Color(1, 1, 1, 0);
    static void Reflect(StructBuilder<ColorOverLifetime>& b);
  };
  struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 1, size = 1;
    Color color;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetime colorOverLifetime;
  AssetRef<Mesh> mesh;
  Vector3 meshOffset, meshScale = Vector3::One();

  void Play();
  void Stop();   // stops emitting; live particles finish their lives
  void Clear();  // removes live particles
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool isEmitting() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void Simulate(float dt);
  void Awake() override;
  Bounds bounds() const override;
  void Submit(PassBuilder& out) const override;
  static void Reflect(TypeBuilder<ParticleSystem>& r);

 private:
  void SubmitMeshes(PassBuilder& out) const;
  void Spawn();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0, emitAccumulator_ = 0;
  size_t nextBurst_ = 0;
  uint32_t rng_ = 0x9E3779B9u;  // own sequence: particles never disturb the game's draws
  float Rand01();
};

}  // namespace stomp
