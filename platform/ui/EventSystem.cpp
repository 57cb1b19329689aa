/*
 * Translates sampled input into calls on handler components, once at the start of a frame.
 * BeginFrame lays out the canvases, then handles the main pointer, the second finger and the arrow
 * keys in that order. A raycast gives the topmost graphic, and the handler search climbs from its
 * object through the parents. Each finger has its own press record, carrying the pressed object
 * from press to release and the click count from one press to the next, while both share one
 * selection. Handlers may destroy objects, so what is remembered between events is held in Refs.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasModule.h"
#include "platform/ui/Graphic.h"

namespace stomp {

namespace {

// Calls `fn` on every enabled component of `g` implementing H (over a snapshot).
template <class H, class F>
bool Execute(GameObject* g, F&& fn) {
  if (!g) return false;
  // A handler may add or destroy components while it runs, which would upset a loop over the live
  // list. The Refs are therefore gathered first and tested again before each call.
  std::vector<Ref<Component>> targets;
  for (const auto& c : g->components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (const Ref<Component>& c : targets)
    if (c) fn(*dynamic_cast<H*>(c.get()));
  // Tells whether an enabled handler was found, even if it died before its turn.
  return !targets.empty();
}

// The first object from `g` upwards with an enabled handler of kind H.
template <class H>
GameObject* HandlerOf(GameObject* g) {
  // A disabled handler is passed over, so an ancestor can take the event in its place.
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return t->gameObject();
  return nullptr;
}

// Lists the object itself first and the root last; a null object gives an empty chain.
void ChainOf(GameObject* g, std::vector<GameObject*>& out) {
  out.clear();
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) out.push_back(t->gameObject());
}

}  // namespace

EventSystem* EventSystem::current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->GetModule<EventSystem>() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* g) {
  // Selecting the same object again sends no events. Otherwise OnDeselect runs while the old
  // object is still the current selection, and OnSelect runs once the new one is. Null just clears
  // the selection.
  if (selected_.get() == g) return;
  Execute<ISelectHandler>(selected_.get(), [](ISelectHandler& h) { h.OnDeselect(); });
  selected_ = g;
  Execute<ISelectHandler>(g, [](ISelectHandler& h) { h.OnSelect(); });
}

Graphic* EventSystem::RaycastTop(Vector2 p) const {
  auto& cm = engine().GetModule<CanvasModule>();
  cm.Canvases(rayCanvases_);
  // Both lists are in drawing order, so walking them backwards makes the first hit the topmost
  // one.
  for (auto c = rayCanvases_.rbegin(); c != rayCanvases_.rend(); ++c) {
    CanvasModule::GraphicsOf(*c, rayGraphics_);
    for (auto g = rayGraphics_.rbegin(); g != rayGraphics_.rend(); ++g)
      if ((*g)->Raycast(p)) return *g;
  }
  return nullptr;
}

void EventSystem::BeginFrame() {
  // Raycasts test rectangles, so the layout must be current before any pointer work.
  engine().GetModule<CanvasModule>().LayoutAll();
  HandlePointer();
  HandleSecondFinger();
  HandleNavigation();
}

void EventSystem::HandlePointer() {
  auto& input = engine().GetModule<InputModule>();
  PointerEventData& data = primary_.data;
  Vector2 pos = input.pointerPosition();
  // The first frame has no earlier position to compare with, so its delta is zero.
  data.delta = first_ ? Vector2{} : pos - lastPos_;
  data.position = pos;
  lastPos_ = pos, first_ = false;
  Graphic* g = RaycastTop(pos);
  GameObject* target = g ? g->gameObject() : nullptr;
  HandleEnterExit(target);
  // Down is handled before up, so a tap that starts and ends within one frame still makes a full
  // click.
  if (input.pointerDown()) HandlePress(primary_, target);
  if (input.pointerUp()) HandleRelease(primary_, target);
}

void EventSystem::HandleSecondFinger() {
  auto& input = engine().GetModule<InputModule>();
  // No raycast is spent on frames in which the second finger neither lands nor lifts.
  if (!input.secondDown() && !input.secondUp()) return;
  second_.data.delta = input.secondPosition() - second_.data.position;
  second_.data.position = input.secondPosition();
  Graphic* g = RaycastTop(second_.data.position);
  GameObject* target = g ? g->gameObject() : nullptr;
  second_.data.pointerEnter = target;
  if (input.secondDown()) HandlePress(second_, target);
  if (input.secondUp()) HandleRelease(second_, target);
}

void EventSystem::HandleEnterExit(GameObject* target) {
  std::vector<GameObject*>& chain = chain_;
  ChainOf(target, chain);
  PointerEventData& data = primary_.data;
  data.pointerEnter = target;
  // Exit the objects no longer under the pointer (deepest first), then enter the new ones.
  std::vector<Ref<GameObject>>& old = wasEntered_;
  // The swap hands last frame's list to `old` and reuses both buffers. If the chain was icon,
  // button, panel and is now only panel, icon and button get an exit and panel gets no event.
  old.swap(entered_);
  entered_.clear();
  for (const Ref<GameObject>& o : old)
    if (o && std::find(chain.begin(), chain.end(), o.get()) == chain.end())
      Execute<IPointerExitHandler>(o.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  for (GameObject* o : chain) {
    bool was = std::any_of(old.begin(), old.end(), [&](const Ref<GameObject>& r) { return r.get() == o; });
    entered_.emplace_back(o);
    if (!was) Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
  hovered_ = target;
}

void EventSystem::HandlePress(Press& p, GameObject* target) {
  PointerEventData& data = p.data;
  data.pressPosition = data.position;
  data.rawPointerPress = target;
  // A handler for down takes precedence even if it sits higher than one for click; the latter is
  // the fallback, so an element with only a click handler can still be pressed.
  GameObject* pressed = HandlerOf<IPointerDownHandler>(target);
  if (!pressed) pressed = HandlerOf<IPointerClickHandler>(target);
  float now = Time::unscaledTime();
  // The gap is measured from the previous press, not from the first: presses at 10.0, 10.2 and
  // 10.4 count 1, 2, 3, and one at 10.8 starts again at 1. Unscaled time keeps this independent of
  // game speed.
  if (pressed && pressed == p.lastPress.get() && now - data.clickTime < kMultiClickTime)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  // Release clears `press`, while `lastPress` stays for comparison with the next press.
  p.press = pressed, p.lastPress = pressed;
  data.pointerPress = pressed;
  // Pressing where no move handler is found leaves the selection as it was.
  if (GameObject* sel = HandlerOf<IMoveHandler>(target)) SetSelectedGameObject(sel);
  Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::HandleRelease(Press& p, GameObject* target) {
  PointerEventData& data = p.data;
  GameObject* pressed = p.press.get();
  // Up goes to the object that took the press, wherever the pointer is now. Click also requires
  // that the nearest click handler under the pointer is that same object, so dragging off a button
  // cancels it.
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (pressed && HandlerOf<IPointerClickHandler>(target) == pressed)
    Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  // Cleared last, so that both events still see the pressed object in the data.
  p.press = nullptr;
  data.pointerPress = nullptr;
}

void EventSystem::HandleNavigation() {
  auto& input = engine().GetModule<InputModule>();
  static constexpr std::pair<KeyCode, MoveDirection> keys[] = {{KeyCode::LeftArrow, MoveDirection::Left},
                                                               {KeyCode::UpArrow, MoveDirection::Up},
                                                               {KeyCode::RightArrow, MoveDirection::Right},
                                                               {KeyCode::DownArrow, MoveDirection::Down}};
  for (auto [key, dir] : keys) {
    // The selection is tested for each key, because a handler called for an earlier key may have
    // changed it.
    if (!input.KeyDown(key) || !selected_) continue;
    AxisEventData e;
    e.moveDir = dir;
    e.moveVector = dir == MoveDirection::Left    ? Vector2{-1, 0}
                   : dir == MoveDirection::Right ? Vector2{1, 0}
                   : dir == MoveDirection::Up    ? Vector2{0, 1}
                                                 : Vector2{0, -1};
    Execute<IMoveHandler>(selected_.get(), [&](IMoveHandler& h) { h.OnMove(e); });
  }
}

}  // namespace stomp
