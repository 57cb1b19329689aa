/*
 * Measures the gap to the target once in Start and subtracts it again every Update. GetTra must
 * come before Start, since a later target would be followed without a measured gap.
 */
#include "game/giant/PositionCon.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(PositionCon);

void PositionCon::Reflect(TypeBuilder<PositionCon>& r) {
  r.State("currenTra", &PositionCon::currenTra);
  r.State("distanceCurrenTra", &PositionCon::distanceCurrenTra);
  r.Op("GetTra", &PositionCon::GetTra);
}

void PositionCon::GetTra(Transform* tra) { currenTra = tra; }

void PositionCon::Start() {
  if (currenTra) distanceCurrenTra = currenTra->position() - transform()->position();
}

void PositionCon::Update() {
  if (currenTra) transform()->SetPosition(currenTra->position() - distanceCurrenTra);
}

}  // namespace stomp
