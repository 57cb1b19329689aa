// TweenMPB: moves one named shader property (a float, a colour or a 4D vector) through its
// own material property block on its object's renderer, so a material shared with other
// objects is never changed. The block is made at wake from the renderer's overrides and is
// kept up to date even without a renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "kit/tween/TweenComponent.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Renderer;
class MaterialPropertyBlock;

class TweenMPB : public InOutTween<Vector4> {
 public:
  enum class ValueType : int32_t { Float = 0, Color = 1, Vector = 2 };

  ValueType valueType = ValueType::Float;
  std::string valueName;

  TweenMPB();
  ~TweenMPB() override;
  static void Reflect(TypeBuilder<TweenMPB>& r);

 protected:
  void FetchTargets() override;
  void Apply(Vector4 v) override;

 private:
  Ref<Renderer> renderer;
  std::unique_ptr<MaterialPropertyBlock> mpb;
};

template <>
struct EnumNames<TweenMPB::ValueType> {
  static constexpr std::pair<const char*, TweenMPB::ValueType> values[] = {
      {"Float", TweenMPB::ValueType::Float},
      {"Color", TweenMPB::ValueType::Color},
      {"Vector", TweenMPB::ValueType::Vector},
  };
};

}  // namespace stomp
