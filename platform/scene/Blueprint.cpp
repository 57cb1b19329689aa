/*
 * Flattens object hierarchies into nodes, parts and slot numbers, then replays those lists to make
 * copies. Both constructors end in Flatten, which walks the roots through AddNode and turns the
 * collected pairs into a lookup table. Build first makes the objects and components, recording
 * them in made_ by slot, then copies fields while CopyContext redirects references through that
 * table. Prototypes are destroyed with the blueprint; a live hierarchy is left alone.
 */
#include "platform/scene/Blueprint.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace stomp {

Blueprint::Blueprint(Engine& engine, const std::vector<GameObject*>& prototypeRoots) : engine_(&engine) {
  std::vector<const GameObject*> roots;
  for (GameObject* r : prototypeRoots) {
    prototypes_.emplace_back(r);
    roots.push_back(r);
  }
  Flatten(roots);
}

Blueprint::Blueprint(const GameObject& liveRoot) : engine_(&liveRoot.engine()), live_(true) { Flatten({&liveRoot}); }

Blueprint::~Blueprint() {
  // A prototype may already be gone, in which case its Ref yields null and is skipped.
  for (const Ref<GameObject>& r : prototypes_)
    if (GameObject* p = r.get()) p->engine().DestroyPrototype(p);
}

bool Blueprint::ValidFor(const Engine& engine) const {
  // A view of a live object never counts as valid, even in its own engine.
  if (engine_ != &engine || live_) return false;
  for (const Ref<GameObject>& r : prototypes_)
    if (!r) return false;
  return true;
}

void Blueprint::Flatten(const std::vector<const GameObject*>& roots) {
  for (const GameObject* r : roots) AddNode(*r, -1);
  // From here index_ is a hash table, no longer a plain list, so no node may be added afterwards.
  index_ = CopyContext::MakeIndex(index_);
}

// Parent first, then the children in order: the order in which the reader makes objects.
void Blueprint::AddNode(const GameObject& g, int32_t parent) {
  // An object takes one slot, its Transform the next, then each other component one: a root with
  // two more components uses 0 to 3, and its first child starts at 4.
  Node n{&g, parent, slots_, static_cast<uint32_t>(parts_.size()), 0};
  index_.emplace_back(&g, slots_);
  index_.emplace_back(g.transform(), slots_ + 1);
  slots_ += 2;
  const TypeRegistry& registry = TypeRegistry::Get();
  for (const auto& c : g.components()) {
    if (c.get() == g.transform()) continue;
    // Types level data cannot add are not copied (the reader could not have made them);
    // references to them come out empty.
    const TypeInfo* t = registry.Of(*c);
    index_.emplace_back(c.get(), slots_);
    if (t && t->addTo) parts_.push_back({c.get(), t, &t->CopiedFields(), slots_});
    ++slots_;
  }
  // Closed before the children are visited, so their parts stay out of this node's range.
  n.endPart = static_cast<uint32_t>(parts_.size());
  const auto self = static_cast<int32_t>(nodes_.size());
  nodes_.push_back(n);
  for (const Transform* child : g.transform()->children()) AddNode(*child->gameObject(), self);
}

GameObject* Blueprint::Build(Engine& engine, Transform* parent, const std::string* rootName,
                             std::vector<GameObject*>* roots) const {
  if (nodes_.empty()) return nullptr;
  // Nulls every slot, so a component that is not copied leaves null rather than a pointer from the
  // previous build.
  made_.assign(slots_, nullptr);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    const GameObject& src = *n.source;
    // AddNode stores parents before children, so the parent's Transform is already in made_.
    Transform* under = n.parent < 0 ? parent : static_cast<Transform*>(made_[nodes_[n.parent].slot + 1]);
    GameObject* g = engine.CreateUnderConstruction(i == 0 && rootName ? *rootName : src.name, under);
    g->tag = src.tag;
    g->layer = src.layer;
    if (!src.activeSelf()) g->SetActive(false);  // under construction: no lifecycle yet
    Transform* t = g->transform();
    const Transform* st = src.transform();
    t->SetLocalPosition(st->localPosition());
    // A live rotation is normalised, as level data's quaternions are when read.
    t->SetLocalRotation(live_ ? st->localRotation().Normalized() : st->localRotation());
    t->SetLocalScale(st->localScale());
    made_[n.slot] = g;
    made_[n.slot + 1] = t;
    if (roots && n.parent < 0) roots->push_back(g);
    for (uint32_t p = n.firstPart; p < n.endPart; ++p) {
      const Part& part = parts_[p];
      Component* c = part.type->addTo(*g);
      if (!part.source->enabled()) c->SetEnabled(false);
      made_[part.slot] = c;
    }
  }
  // Fields last: references may point at any object of the copy.
  CopyContext ctx(index_, made_.data());
  for (const Part& part : parts_) {
    Object& dst = *made_[part.slot];
    for (const FieldInfo* f : *part.fields) f->copy(dst, *part.source, ctx);
  }
  return static_cast<GameObject*>(made_[nodes_.front().slot]);
}

}  // namespace stomp
