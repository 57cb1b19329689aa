// Shared materials, per-renderer copies and property blocks.
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "support/Fixture.h"

namespace stomp {
namespace material_test {
namespace {

struct MaterialTest : ::testing::Test {
  // Renderers made with the same reference share one Material object, not equal copies of it.
  MeshRenderer* Make(const AssetRef<Material>& m) {
    auto* r = fx.engine().CreateGameObject("R")->AddComponent<MeshRenderer>();
    r->sharedMaterial = m;
    return r;
  }
  test::Fixture fx;
};

TEST_F(MaterialTest, MaterialCopiesOncePerRendererAndLeavesTheSharedOne) {
  auto shared = Material::Create(ShaderKind::Lit, Color(1, 0, 0, 1));
  MeshRenderer* a = Make(shared);
  MeshRenderer* b = Make(shared);
  // The first call to material() makes this renderer's own copy, and later calls return that same
  // object. Edits through `own` therefore reach neither `shared` nor renderer b.
  Material* own = a->material();
  own->color = Color(0, 1, 0, 1);
  own->SetFloat("_Glow", 2);
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(shared->color, Color(1, 0, 0, 1));
  EXPECT_FALSE(shared->HasProperty("_Glow"));
  EXPECT_EQ(b->sharedMaterial, shared);
  // Once the copy exists, the renderer draws with it and no longer with the shared material.
  EXPECT_EQ(a->EffectiveColor(), Color(0, 1, 0, 1));
}

TEST_F(MaterialTest, PropertyBlockOverridesWithoutTouchingTheMaterial) {
  auto shared = Material::Create(ShaderKind::Lit, Color(1, 1, 1, 1));
  MeshRenderer* r = Make(shared);
  MaterialPropertyBlock block;
  // A renderer that was never given a block hands back an empty one.
  r->GetPropertyBlock(block);
  EXPECT_TRUE(block.isEmpty());
  // This changes the local block alone; the renderer takes it up at SetPropertyBlock.
  block.SetColor("_Color", Color(0, 0, 1, 0.5f));
  r->SetPropertyBlock(block);
  // The block's "_Color" wins over the material's white, alpha included, while the material keeps
  // its own value.
  EXPECT_EQ(r->EffectiveColor(), Color(0, 0, 1, 0.5f));
  EXPECT_EQ(shared->color, Color::White());
  MaterialPropertyBlock back;
  r->GetPropertyBlock(back);
  EXPECT_EQ(back.GetColor("_Color"), Color(0, 0, 1, 0.5f));
}

TEST_F(MaterialTest, NamedPropertiesAndTheColourAlias) {
  Material m;
  // "_Color" is another name for the `color` field, so setting it by name shows up in m.color;
  // "_EmissionColor" is kept apart and leaves that field alone.
  m.SetColor("_Color", Color(0.2f, 0.3f, 0.4f, 1));
  m.SetColor("_EmissionColor", Color(1, 1, 0, 1));
  m.SetVector("_Offset", {1, 2, 3, 4});
  EXPECT_EQ(m.color, Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 1, 0, 1));
  EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));
  // Reading a float that was never set gives 0 and does not create it, as HasProperty confirms
  // below.
  EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_FALSE(m.HasProperty("_Missing"));
}

TEST_F(MaterialTest, MaterialFromLevelData) {
  GameObject* g = fx.BuildOne(R"({"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Sphere",
      "sharedMaterial": {"shader": "Unlit", "color": [0, 1, 0, 1], "floats": {"_Glow": 3}}}]})");
  auto* r = g->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh, MeshKind::Sphere);
  // The checks that follow go through this reference, so the test has to stop here if the level
  // data produced no material.
  ASSERT_TRUE(r->sharedMaterial);
  EXPECT_EQ(r->sharedMaterial->shader, ShaderKind::Unlit);
  EXPECT_EQ(r->sharedMaterial->GetFloat("_Glow"), 3.0f);
}

}  // namespace
}  // namespace material_test
}  // namespace stomp
