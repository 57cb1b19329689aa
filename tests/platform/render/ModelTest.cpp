// Model files: the fixture rig (tests/fixtures/models/make_models.py) read into the engine's
// axes, placed by level data as scene objects, bent by its joints; and every kind of
// malformed file refused with its error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <span>
#include <tuple>

#include "platform/data/Json.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/Fixture.h"
#include "support/Scratch.h"

namespace stomp {
namespace model_test {
namespace {

namespace fs = std::filesystem;

// This folder is a data root of its own: asset paths such as "models/rig.glb" are relative to it,
// which is why the word models appears twice in the path of the rig.
std::string Dir() { return test::Fixture::FixturesDir() + "/models"; }

std::string RigBytes() {
  std::ifstream in(Dir() + "/models/rig.glb", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A .glb as its JSON and its binary chunk, to change either and put them back together.
struct Glb {
  Json json;
  // Holds the chunk as long as its header says, so any padding at its end is included.
  std::string bin;
};

// Copies four bytes out, since the offset need not be aligned for a uint32_t. The bytes are taken
// in the machine's order, which must be little-endian to match the format. The caller makes sure
// that four bytes exist at that offset.
uint32_t Word(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

// A file header of 12 bytes is followed by chunks of length, type and data. The JSON length is
// therefore at 12 and its text at 20. With a JSON chunk of 400 bytes, the binary chunk's length is
// at 420 and its data at 428. Nothing is checked here, so only well-formed files may be passed in.
Glb Split(const std::string& bytes) {
  const uint32_t jsonLength = Word(bytes, 12);
  Glb g{Json::parse(bytes.substr(20, jsonLength)), ""};
  const size_t binAt = 20 + jsonLength;
  g.bin = bytes.substr(binAt + 8, Word(bytes, binAt));
  return g;
}

// Writes the container with lengths worked out afresh, so a changed JSON or binary chunk still
// arrives in a valid file. Chunks are filled up to a multiple of four, JSON with spaces and binary
// with zeros. The 28 is the file header of 12 and two chunk headers of 8: JSON of 10 bytes and a
// binary of 5 become 12 and 8, 48 in all.
std::string Pack(const Glb& g) {
  std::string js = g.json.dump();
  while (js.size() % 4) js += ' ';
  std::string bin = g.bin;
  while (bin.size() % 4) bin += '\0';
  auto word = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // The chunk type ends in a zero byte, so its string is built with an explicit length of 4. From
  // the bare literal the string would stop after three characters and shift all that follows.
  return "glTF" + word(2) + word(static_cast<uint32_t>(28 + js.size() + bin.size())) +
         word(static_cast<uint32_t>(js.size())) + "JSON" + js + word(static_cast<uint32_t>(bin.size())) +
         std::string("BIN\0", 4) + bin;
}

// A failed read is reported but the model is still returned, so the tests check sizes or pointers
// with ASSERT before they index into it.
std::unique_ptr<Model> ReadRig() {
  auto m = std::make_unique<Model>();
  std::string error;
  EXPECT_TRUE(m->Read(RigBytes(), "models/rig.glb", error)) << error;
  return m;
}

// Failures are reported at these lines and not at the caller's, so the text passed in has to say
// which check it was.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The reference points into the model, which must outlive it. A missing name is a test failure
// that hands back the first node, so the caller can go on; the model must have at least one node
// for that.
const Model::Node& NodeNamed(const Model& m, const std::string& name) {
  for (const Model::Node& n : m.nodes)
    if (n.name == name) return n;
  ADD_FAILURE() << "no node " << name;
  return m.nodes.front();
}

TEST(Model, HierarchyIsReadInTheEnginesAxes) {
  auto read = ReadRig();
  const Model& m = *read;
  ASSERT_EQ(m.nodes.size(), 6u);
  EXPECT_EQ(m.nodes[0].name, "Rig");
  EXPECT_EQ(m.nodes[0].parent, -1);
  // With each parent at a lower index than its child, a single forward pass can place a node after
  // the one it hangs from.
  for (size_t i = 1; i < m.nodes.size(); ++i) EXPECT_LT(m.nodes[i].parent, static_cast<int>(i)) << "parent first";
  ExpectNear(NodeNamed(m, "Base").position, {-1, 0, 0}, "x is negated");
  ExpectNear(NodeNamed(m, "Tip").position, {0, 1, 0}, "a child keeps its offset");
  // The parent is an index into the same list, with -1 for the root.
  EXPECT_EQ(m.nodes[static_cast<size_t>(NodeNamed(m, "Tip").parent)].name, "Base");
  const Quaternion r = NodeNamed(m, "Box").rotation;  // a quarter turn about y turns the other way
  // The sine and cosine of 45 degrees, half the quarter turn. Mirroring x reverses turns about y,
  // so y changes its sign and w does not.
  EXPECT_NEAR(r.y, -0.7071068f, 1e-5f);
  EXPECT_NEAR(r.w, 0.7071068f, 1e-5f);
  ExpectNear(NodeNamed(m, "Panel").scale, {2, 2, 2}, "scale as it is");
  EXPECT_TRUE(NodeNamed(m, "Bar").skinned);
  EXPECT_FALSE(NodeNamed(m, "Box").skinned);
}

TEST(Model, MeshesPartsAndMaterials) {
  auto read = ReadRig();
  const Model& m = *read;
  auto bar = m.FindMesh("Bar"), box = m.FindMesh("Box"), panel = m.FindMesh("Panel");
  ASSERT_TRUE(bar && box && panel);
  EXPECT_EQ(bar->assetPath, "models/rig.glb#Bar");
  // Quantised attributes: byte normals, byte colours, byte weights.
  ASSERT_EQ(bar->vertices.size(), 4u);
  const Mesh::Vertex& v0 = bar->vertices[0];
  ExpectNear(v0.position, {-1, 0, 0}, "position");
  ExpectNear(v0.normal, {0, 0, 1}, "normalised byte normal");
  EXPECT_EQ(v0.color[0], 255);
  EXPECT_EQ(v0.color[1], 0);
  EXPECT_NEAR(bar->vertices[2].weights[0] + bar->vertices[2].weights[1], 1.0f, 1e-6f) << "weights sum to 1";
  // Paths start below the model's root, so "Rig" is not in them. Their order is the order of the
  // joints: index 1 in the bind matrices is Tip.
  EXPECT_EQ(bar->jointPaths, (std::vector<std::string>{"Base", "Base/Tip"}));
  // The inverse bind matrix takes the joint's place in the model to the origin.
  ExpectNear(bar->inverseBind[1].MultiplyPoint3x4({-1, 1, 0}), {0, 0, 0}, "inverse bind in the engine's axes");
  // Two primitives, two parts, each its own material; the mirrored axes reverse the winding.
  ASSERT_EQ(box->parts.size(), 2u);
  EXPECT_EQ((std::vector<uint32_t>(box->indices.begin(), box->indices.begin() + 3)), (std::vector<uint32_t>{0, 2, 1}));
  // Parts are runs in one index list shared by the mesh. The first part is one triangle, indices 0
  // to 2, so the second starts at 3.
  EXPECT_EQ(box->parts[1].firstIndex, 3u);
  const Material& red = *box->parts[0].material;
  EXPECT_EQ(red.shader, ShaderKind::Lit);
  // The sRGB curve by hand: 1.055 * 0.5^(1/2.4) - 0.055 = 0.7354.
  EXPECT_NEAR(red.color.r, 0.7354f, 1e-3f) << "linear 0.5 is sRGB 0.735";
  EXPECT_EQ(box->parts[1].material->shader, ShaderKind::Unlit) << "emissive parts draw unlit";
  // No normals in the file: the face's, pointing out of its front.
  EXPECT_NEAR(std::fabs(box->vertices[0].normal.z), 1.0f, 1e-5f);
  // The texture: decoded, bottom row first; the texture transform applied to the UVs.
  const Material& tex = *panel->parts[0].material;
  ASSERT_TRUE(tex.mainTexture);
  EXPECT_EQ(tex.shader, ShaderKind::Textured);
  EXPECT_TRUE(tex.mainTexture->filterPoint);
  // Row 0 is the bottom one, so in a texture two pixels high the file's top row is y = 1.
  EXPECT_EQ(tex.mainTexture->GetPixel(0, 1), Color(1, 0, 0, 1)) << "the file's top-left pixel";
  EXPECT_EQ(tex.mainTexture->GetPixel(0, 0), Color(0, 0, 1, 1));
  struct Uv {
    int vertex;
    Vector2 uv;
  } uvs[] = {{0, {0.5f, 1}}, {1, {1, 1}}, {2, {1, 0}}, {3, {0.5f, 0}}};
  // The expected u runs from 0.5 to 1 while v covers 0 to 1: the panel shows the right half of the
  // texture at its full height.
  for (const Uv& u : uvs) {
    EXPECT_NEAR(panel->vertices[static_cast<size_t>(u.vertex)].uv.x, u.uv.x, 1e-4f) << u.vertex;
    EXPECT_NEAR(panel->vertices[static_cast<size_t>(u.vertex)].uv.y, u.uv.y, 1e-4f) << u.vertex;
  }
}

class PlacedModel : public ::testing::Test {
 protected:
  // The models folder serves as the data root, so both the rig's path and scene 0 are looked up in
  // it.
  PlacedModel() : fx(Dir()) {}
  test::Fixture fx;
};

TEST_F(PlacedModel, LevelDataPlacesItLikeATemplate) {
  GameObject* g = fx.BuildOne(R"({"template": "models/rig.glb", "name": "Placed", "position": [0, 0, 5]})");
  EXPECT_EQ(g->name, "Placed");
  ExpectNear(g->transform()->position(), {0, 0, 5}, "keys beside the template apply");
  Transform* tip = g->transform()->Find("Base/Tip");
  ASSERT_NE(tip, nullptr);
  // The sum of the offsets down the tree: the placement (0, 0, 5), Base at (-1, 0, 0) and Tip at
  // (0, 1, 0) above it.
  ExpectNear(tip->position(), {-1, 1, 5}, "nodes are scene objects");
  auto* box = g->transform()->Find("Box")->gameObject()->GetComponent<ModelRenderer>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->mesh->name, "Box");
  auto* bar = g->transform()->Find("Bar")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->rootBone.get(), g->transform());
  // The shipped scene places one too, and a mesh is an asset by its path.
  fx.LoadScene(0);
  EXPECT_NE(fx.engine().Find("Placed"), nullptr);
  // The part after the # names a mesh within the file. Comparing pointers below shows that this
  // mesh and the one in the separately loaded model are the same object, not equal copies.
  auto mesh = fx.content().LoadAsset("models/rig.glb#Panel", nullptr);
  auto model = std::dynamic_pointer_cast<Model>(fx.content().LoadAsset("models/rig.glb", nullptr));
  ASSERT_TRUE(model);
  EXPECT_EQ(mesh.get(), model->FindMesh("Panel").get()) << "read once";
}

TEST_F(PlacedModel, AJointMovedMovesItsVerticesByTheirWeights) {
  GameObject* g = fx.BuildOne(R"({"template": "models/rig.glb"})");
  auto* bar = g->transform()->Find("Bar")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  Transform* base = g->transform()->Find("Base");
  Transform* tip = base->Find("Tip");
  const Mesh& mesh = *bar->mesh;
  // The shares are taken from the mesh and not written as round fractions, because the file stores
  // weights as bytes and the rounding would show in the expected positions.
  const float w2 = mesh.vertices[2].weights[1], w3 = mesh.vertices[3].weights[1];  // Tip's share
  struct Case {
    const char* what;
    std::function<void()> pose;
    Vector3 expected[4];
  } cases[] = {
      {"rest", [] {}, {{-1, 0, 0}, {-1, 1, 0}, {-1.2f, 0.5f, 0}, {-0.8f, 0.5f, 0}}},
      {"tip up 1 m",
       [&] {
         // Tip rests at a local height of 1, so this lifts it by 1 m. Vertex 1 hangs wholly on Tip
         // and rises the full metre, vertex 0 stays, and vertices 2 and 3 rise by their shares: a
         // share of 0.5 would take 0.5 to 1.
         tip->SetLocalPosition({0, 2, 0});
       },
       {{-1, 0, 0}, {-1, 2, 0}, {-1.2f, 0.5f + w2, 0}, {-0.8f, 0.5f + w3, 0}}},
      {"base turned a quarter about z (the tip swings with it)",
       [&] {
         // About Base at (-1, 0), a quarter turn takes an offset (x, y) to (-y, x). Vertex 2 has
         // the offset (-0.2, 0.5), which becomes (-0.5, -0.2) and so lands at (-1.5, -0.2). Tip
         // turns rigidly with Base, so the weights cancel out of the result.
         base->SetLocalEulerAngles({0, 0, 90});
       },
       {{-1, 0, 0}, {-2, 0, 0}, {-1 - 0.5f, -0.2f * (1 - w2) + -0.2f * w2, 0}, {-1 - 0.5f, 0.2f, 0}}},
      {"the whole model moved",
       [&] {
         g->transform()->SetPosition({0, 0, 3});
       },
       {{-1, 0, 3}, {-1, 1, 3}, {-1.2f, 0.5f, 3}, {-0.8f, 0.5f, 3}}},
  };
  // All cases pose the same object, so each starts by putting the model, Base and Tip back to
  // rest. Without that, a case would inherit the pose before it.
  for (const Case& c : cases) {
    g->transform()->SetPosition({0, 0, 0});
    base->SetLocalEulerAngles({0, 0, 0});
    tip->SetLocalPosition({0, 1, 0});
    c.pose();
    // One matrix per joint, each taking a vertex from its rest place straight to the world. This
    // is why the expected positions include the model's own placement.
    const std::vector<Matrix4x4>& palette = bar->JointMatrices();
    ASSERT_EQ(palette.size(), 2u);
    for (size_t i = 0; i < 4; ++i)
      ExpectNear(Mesh::SkinPoint(mesh.vertices[i], palette.data()), c.expected[i],
                 std::string(c.what) + ", vertex " + std::to_string(i));
  }
}

// The world box of a skinned part is read again and again by culling and drawing: it keeps
// up with every joint moved between reads, and with the whole model moved.
TEST_F(PlacedModel, ASkinnedBoxFollowsItsJointsBetweenReads) {
  GameObject* g = fx.BuildOne(R"({"template": "models/rig.glb"})");
  auto* bar = g->transform()->Find("Bar")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  Transform* tip = g->transform()->Find("Base/Tip");
  // A copy, so it keeps the rest box while the joints move below.
  const Bounds rest = bar->bounds();
  EXPECT_EQ(bar->bounds().max(), rest.max()) << "read twice unmoved";
  tip->SetLocalPosition({0, 3, 0});
  // Tip goes from a height of 1 to 3, and the topmost vertex hangs wholly on it, so the box's top
  // rises by 2.
  EXPECT_NEAR(bar->bounds().max().y, rest.max().y + 2, 1e-4f) << "the tip raised 2 m";
  tip->SetLocalPosition({0, 1, 0});
  // The box has to shrink as well: one that only grew to take in new positions would still be 2 m
  // too high.
  EXPECT_NEAR(bar->bounds().max().y, rest.max().y, 1e-4f) << "and put back";
  g->transform()->SetPosition({0, 0, 3});
  EXPECT_NEAR(bar->bounds().center.z, rest.center.z + 3, 1e-4f) << "the model moved";
  // Element [3][2] is the z translation. At rest a joint's matrix cancels against its inverse bind
  // matrix, so only the model's shift of 3 is left.
  EXPECT_NEAR(bar->JointMatrices()[1].m[3][2], 3, 1e-4f) << "the palette moved with it";
}

TEST_F(PlacedModel, TheAnimatorDrivesJointsByPath) {
  GameObject* g = fx.BuildOne(R"({"template": "models/rig.glb",
      "components": [{"type": "Animator", "controller": {"asset": "anim/rig.json"}}]})");
  auto* bar = g->transform()->Find("Bar")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  fx.StepSeconds(0.5f);
  // Vertex 1 follows Tip alone, so its height is Tip's height: 1 at rest and 1.5 with half a metre
  // of lift.
  const Vector3 top = Mesh::SkinPoint(bar->mesh->vertices[1], bar->JointMatrices().data());
  EXPECT_NEAR(top.y, 1.5f, 0.05f) << "half way through the clip's lift";
}

// What the renderers hand the back end: a batch per mesh part shared by every copy of a model,
// a batch of its own per skinned part with its joint matrices after the drawn instance.
TEST_F(PlacedModel, DrawListBatchesPartsAndSkins) {
  fx.engine().CreateGameObject("Camera")->AddComponent<Camera>();
  // Two copies of the rig show which parts share a batch. The two renderers without a mesh have
  // only a box, one in front of the camera and one behind it, to separate being counted as visible
  // from being drawn.
  fx.Build(R"([{"template": "models/rig.glb", "position": [0, 0, 10]},
               {"template": "models/rig.glb", "position": [4, 0, 10]},
               {"name": "Seen by its box", "position": [0, 0, 12],
                "components": [{"type": "ModelRenderer", "boundsSize": [1, 1, 1]}]},
               {"name": "Behind", "position": [0, 0, -12],
                "components": [{"type": "ModelRenderer", "boundsSize": [1, 1, 1]}]}])");
  fx.Step();
  const DrawList& list = fx.engine().GetModule<RenderModule>().lastDrawList();
  ASSERT_EQ(list.passes.size(), 1u);
  std::map<std::string, std::vector<const MeshBatch*>> byMesh;
  // Batches without a mesh asset are left out, so the map's size is the number of different meshes
  // drawn: Bar, Box and Panel.
  for (const MeshBatch& b : list.passes[0].batches)
    if (b.meshAsset) byMesh[b.meshAsset->name].push_back(&b);
  ASSERT_EQ(byMesh["Box"].size(), 2u) << "one batch per part";
  EXPECT_EQ(byMesh["Box"][0]->instances.size(), 2u) << "both copies in one instanced draw";
  ASSERT_EQ(byMesh["Bar"].size(), 2u) << "a skinned part is drawn per renderer";
  for (const MeshBatch* b : byMesh["Bar"]) {
    EXPECT_EQ(b->joints, 2u);
    // For Bar with its two joints that is 1 + 2 entries, so the instance count of a skinned batch
    // is not its number of copies.
    EXPECT_EQ(b->instances.size(), 3u) << "the drawn instance, then a matrix per joint";
  }
  EXPECT_EQ(byMesh.size(), 3u) << "a renderer without a mesh draws nothing";
  // Two rigs with three renderers each and the one box in view make 7, counted by renderer and not
  // by batch.
  EXPECT_EQ(list.visibleRenderers, 2u * 3u + 1u) << "the box in view counts, the one behind does not";
}

// Each malformed file: what is changed, and a part of the error it gives.
struct BadCase {
  const char* name;
  std::function<void(Glb&)> change;
  // A part of the expected message is enough: it is searched for within the whole error.
  std::string error;
};

TEST(Model, MalformedFilesGiveTheirErrors) {
  const BadCase cases[] = {
      {"accessor past its view", [](Glb& g) { g.json["accessors"][0]["count"] = 1000; },
       "/accessors/0: reaches past the end of its buffer view"},
      {"view past its buffer", [](Glb& g) { g.json["bufferViews"][0]["byteLength"] = 1 << 20; }, "bufferView"},
      {"index past the vertices",
       [](Glb& g) {
         // View 5 holds the indices read through accessor 5. Overwriting its first byte turns the
         // first index into 9 in a mesh that has vertices 0 to 3.
         const size_t at = g.json["bufferViews"][5]["byteOffset"].get<size_t>();
         g.bin[at] = 9;
       },
       "/accessors/5: index 9 of 4 vertices"},
      {"position that is not a number",
       [](Glb& g) {
         const Json& a = g.json["accessors"][0];
         // The view's offset plus the accessor's own offset is the first position; 4 more bytes
         // skip its x and reach y.
         const size_t at = g.json["bufferViews"][a["bufferView"].get<size_t>()]["byteOffset"].get<size_t>() +
                           a.value("byteOffset", size_t{0}) + 4;
         // Little-endian bytes of 0x7fc00000, a float NaN. The explicit length is needed because
         // the literal begins with zero bytes.
         g.bin.replace(at, 4, std::string("\x00\x00\xc0\x7f", 4));
       },
       "/accessors/0: holds a value that is not a finite number"},
      {"child out of range", [](Glb& g) { g.json["nodes"][0]["children"].push_back(99); },
       "/nodes/0/children/4: no node 99"},
      {"node with two parents", [](Glb& g) { g.json["nodes"][3]["children"] = {2}; }, "node 2 has two parents"},
      {"cycle outside the scene",
       [](Glb& g) {
         // Node 2 is taken from the root's children before it is hung under node 3, so it does not
         // have two parents as in the case above. The ring cannot be reached from the root, and
         // the skin's joint 2 is then missing from the scene.
         g.json["nodes"][0]["children"] = {1, 4, 5};
         g.json["nodes"][3]["children"] = {2};
       },
       "/skins/0/joints: no node 2 in the scene"},
      {"mesh out of range", [](Glb& g) { g.json["nodes"][1]["mesh"] = 7; }, "/nodes/1/mesh: no mesh 7"},
      {"material out of range", [](Glb& g) { g.json["meshes"][1]["primitives"][0]["material"] = 9; },
       "/meshes/1/primitives/0/material: no material 9"},
      {"too many joints", [](Glb& g) { g.json["skins"][0]["joints"] = std::vector<int>(49, 2); },
       "/skins/0/joints: 49 joints, above the limit of 48"},
      {"joint beyond the skin", [](Glb& g) { g.json["skins"][0]["joints"] = {2}; },
       "/meshes/0/primitives/0/attributes/JOINTS_0: joint 1 of a skin with 1"},
      {"fewer bind matrices",
       [](Glb& g) {
         // The rig has bind matrices for two joints, so a third valid node leaves one joint
         // without a matrix.
         g.json["skins"][0]["joints"] = {2, 3, 0};
       },
       "/skins/0/inverseBindMatrices: fewer matrices than joints"},
      {"lines", [](Glb& g) { g.json["meshes"][1]["primitives"][0]["mode"] = 1; },
       "/meshes/1/primitives/0/mode: only triangles are drawn"},
      {"no positions", [](Glb& g) { g.json["meshes"][2]["primitives"][0]["attributes"].erase("POSITION"); },
       "/meshes/2/primitives/0/attributes: no POSITION"},
      {"unread required extension",
       [](Glb& g) { g.json["extensionsRequired"].push_back("KHR_draco_mesh_compression"); },
       "KHR_draco_mesh_compression"},
      {"translation out of range",
       [](Glb& g) {
         // A double can hold this number but a float, which ends near 3.4e38, cannot.
         g.json["nodes"][2]["translation"] = {1e300, 0, 0};
       },
       "/nodes/2/translation: a number out of range"},
      {"integer normals",
       [](Glb& g) {
         g.json["accessors"][1]["normalized"] = false;
         g.json["accessors"][3]["normalized"] = true;
       },
       "/accessors/3/componentType: expected unsigned integers"},
      {"image that is not one", [](Glb& g) { g.json["images"][0]["bufferView"] = 0; }, "/images/0: not an image"},
      {"buffer in another file",
       [](Glb& g) {
         g.json["buffers"].push_back({{"uri", "other.bin"}, {"byteLength", 4}});
       },
       "a buffer or image in another file"},
      {"JSON nested too deep",
       [](Glb& g) {
         Json deep = Json::array();
         // Each round wraps the array in another, giving 101 levels below the root object, well
         // over the 64 allowed. The extras key is free-form in glTF, so depth is the only thing
         // wrong with the file.
         for (int i = 0; i < 100; ++i) deep = Json::array({deep});
         g.json["extras"] = deep;
       },
       "JSON nested deeper than 64 levels"},
  };
  const Glb good = Split(RigBytes());
  for (const BadCase& c : cases) {
    // Each case changes a copy, so the damage does not add up from one case to the next.
    Glb g = good;
    c.change(g);
    Model m;
    std::string error;
    // Pack writes matching chunk lengths, so the reader gets past the container and the error
    // comes from the changed content.
    EXPECT_FALSE(m.Read(Pack(g), "models/rig.glb", error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << "\nwanted: " << c.error << "\ngot: " << error;
    EXPECT_TRUE(m.nodes.empty() && m.meshes.empty()) << c.name << ": nothing half read is kept";
  }
}

// These cases alter the raw bytes, because Pack would write correct lengths again and hide the
// damage.
TEST(Model, BrokenContainersGiveTheirErrors) {
  const std::string good = RigBytes();
  struct Case {
    const char* name;
    // The last case is one byte over the limit and made of the letter g, so it is no glb either.
    // Its expected error shows that the size is checked before the content.
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "not a readable glTF binary file"},
      {"cut short", good.substr(0, 100), "not a readable glTF binary file"},
      {"not a glb", "{\"asset\": {\"version\": \"2.0\"}}     ", "Invalid magic"},
      {"JSON chunk longer than the file",
       [&] {
         std::string b = good;
         // The low two bytes of the JSON chunk's length, little-endian, so the length becomes at
         // least 65535.
         b[12] = '\xff', b[13] = '\xff';
         return b;
       }(),
       "not a readable glTF binary file"},
      {"JSON that does not parse",
       [&] {
         std::string b = good;
         // Byte 20 is the first character of the JSON, after the file header of 12 bytes and the
         // chunk header of 8.
         b[20] = '#';
         return b;
       }(),
       "not a readable glTF binary file"},
      {"larger than the limit", std::string(kMaxModelFileBytes + 1, 'g'), "larger than the limit of 32 MiB"},
  };
  for (const Case& c : cases) {
    Model m;
    std::string error;
    EXPECT_FALSE(m.Read(c.bytes, "x.glb", error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << "\nwanted: " << c.error << "\ngot: " << error;
  }
}

// Through the data reader: a bad model file is the usual data error, naming the file.
TEST(Model, LevelDataNamingABadModelFileFails) {
  const fs::path dir = fs::path(test::Scratch()) / "model_data";
  // A run that stopped early may have left the folder behind, and the recursive copy below fails
  // on files that already exist.
  fs::remove_all(dir);
  fs::copy(Dir(), dir, fs::copy_options::recursive);
  // The temporary stream closes at the end of this statement, so the 64 bytes are on disk before
  // the fixture is created and reads the folder.
  std::ofstream(dir / "models" / "bad.glb", std::ios::binary) << RigBytes().substr(0, 64);
  test::Fixture fx(dir.string());
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"template": "models/bad.glb"})", "models/bad.glb: not a readable glTF binary file"},
      {R"({"template": "models/none.glb"})", "fixture.json: /template: cannot open \"models/none.glb\""},
      {R"({"components": [{"type": "ModelRenderer", "mesh": {"asset": "models/rig.glb#Nothing"}}]})",
       "fixture.json: /components/0/mesh/asset: \"models/rig.glb\" has no part named \"Nothing\""},
      {R"({"components": [{"type": "ModelRenderer", "mesh": {"asset": "models/rig.glb"}}]})",
       "expected an asset of type Mesh, got Model"},
  };
  for (const Case& c : cases) {
    try {
      fx.Build(c.json);
      // Reached only when Build returns normally. An exception other than DataError is not caught
      // here and fails the test through gtest.
      ADD_FAILURE() << c.json << " was built";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
          << "wanted: " << c.error << "\ngot: " << e.what();
    }
  }
  fs::remove_all(dir);
}

// The page's packed form of the game's model files (tools/pagedata.py), written once into the
// scratch folder: data/models and data/markings, each file under the same name.
std::string PackedDir() {
  // A static initialised by a lambda runs the packer once per process, however many tests ask for
  // the folder.
  static const std::string dir = [] {
    const std::string out = test::Scratch() + "/packed_models";
    fs::remove_all(out);
    for (const char* sub : {"models", "markings"}) {
      const std::string cmd = std::string("python3 ") + STOMP_DATA_DIR + "/../tools/pagedata.py " + STOMP_DATA_DIR +
                              "/" + sub + " " + out + "/" + sub + " > /dev/null";
      // system() returns a wait status, from which the macro takes the exit code. A failure names
      // the command and the path is still returned, so the tests that read the folder fail after
      // it.
      EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << cmd;
    }
    return out;
  }();
  return dir;
}

// A file that cannot be opened gives an empty string and not an error, so callers notice it by
// what they then fail to find in the bytes.
std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares bit for bit, stricter than comparing floats: 0 and -0 differ. Sizes are compared first,
// so memcmp stays within both arrays, and empty vectors skip it because their data pointer may be
// null. T must be a plain type that can be compared by its bytes.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Every model the game ships reads from its packed form into the very meshes of the plain file.
TEST(PackedModel, EveryGameModelReadsTheSameAsThePlainFile) {
  int files = 0;
  for (const char* sub : {"models", "markings"})
    for (const auto& entry : fs::directory_iterator(std::string(STOMP_DATA_DIR) + "/" + sub)) {
      if (entry.path().extension() != ".glb") continue;
      const std::string name = std::string(sub) + "/" + entry.path().filename().string();
      const std::string packedBytes = FileBytes(fs::path(PackedDir()) / name);
      // Without this check, a packer that merely copied its input would pass every comparison
      // below.
      EXPECT_NE(packedBytes.find("STOMP_packed_views"), std::string::npos) << name << " is not packed";
      Model plain, packed;
      std::string error;
      // The plain file is opened by its path and the packed one is read from bytes in memory, both
      // under the same asset name.
      ASSERT_TRUE(plain.Load(entry.path().string(), name, error)) << name << ": " << error;
      ASSERT_TRUE(packed.Read(packedBytes, name, error)) << name << ": " << error;
      ++files;
      ASSERT_EQ(plain.nodes.size(), packed.nodes.size()) << name;
      for (size_t i = 0; i < plain.nodes.size(); ++i) {
        const Model::Node &a = plain.nodes[i], &b = packed.nodes[i];
        EXPECT_TRUE(a.name == b.name && a.parent == b.parent && a.mesh == b.mesh && a.skinned == b.skinned)
            << name << " node " << i;
      }
      ASSERT_EQ(plain.meshes.size(), packed.meshes.size()) << name;
      for (size_t i = 0; i < plain.meshes.size(); ++i) {
        const Mesh &a = *plain.meshes[i], &b = *packed.meshes[i];
        EXPECT_TRUE(SameBytes(a.vertices, b.vertices)) << name << " mesh " << i << ": vertices";
        EXPECT_TRUE(SameBytes(a.indices, b.indices)) << name << " mesh " << i << ": indices";
        EXPECT_TRUE(SameBytes(a.inverseBind, b.inverseBind)) << name << " mesh " << i << ": bind matrices";
        EXPECT_EQ(a.jointPaths, b.jointPaths) << name << " mesh " << i;
        ASSERT_EQ(a.parts.size(), b.parts.size()) << name << " mesh " << i;
        // The two models hold their own material objects, so materials are matched by name and not
        // by pointer.
        for (size_t k = 0; k < a.parts.size(); ++k)
          EXPECT_TRUE(a.parts[k].firstIndex == b.parts[k].firstIndex &&
                      a.parts[k].indexCount == b.parts[k].indexCount &&
                      a.parts[k].material->name == b.parts[k].material->name)
              << name << " mesh " << i << " part " << k;
      }
    }
  // Empty folders would let the loops pass without comparing anything.
  EXPECT_GT(files, 0);
}

// The packed file's extension of view `v`.
Json& PackedView(Glb& g, int v) { return g.json["bufferViews"][v]["extensions"]["STOMP_packed_views"]; }

// Returns the first view whose filter is "triangles"; a view without a filter key is passed over.
// If there is none, the failure is reported and 0 returned, so the caller can go on.
int TriangleView(const Glb& g) {
  for (size_t i = 0; i < g.json["bufferViews"].size(); ++i)
    if (g.json["bufferViews"][i]["extensions"]["STOMP_packed_views"].value("filter", "") == "triangles")
      return static_cast<int>(i);
  ADD_FAILURE() << "no view in the triangle code";
  return 0;
}

TEST(PackedModel, CorruptCodeGivesItsErrors) {
  const Glb good = Split(FileBytes(fs::path(PackedDir()) / "models/person_0.glb"));
  const int tv = TriangleView(good);
  // The JSON path with which errors about this view begin. The view's number is found at run time,
  // so the expected texts are built from it.
  const std::string tp = "/bufferViews/" + std::to_string(tv) + "/extensions/STOMP_packed_views";
  // Where the code of view v starts in the binary chunk. It is read from the copy being changed,
  // so it follows any edit made to that copy's offsets.
  auto codeAt = [](Glb& g, int v) { return PackedView(g, v)["byteOffset"].get<size_t>(); };
  // Three indices make a triangle, so 900 indices give 300. The triangle code starts with one edge
  // byte per triangle, which makes this count also the distance from the code's start to its first
  // vertex code.
  auto triangles = [](const Glb& g) {
    return g.json["accessors"][g.json["meshes"][0]["primitives"][0]["indices"].get<int>()]["count"].get<size_t>() / 3;
  };
  const BadCase cases[] = {
      {"unknown filter", [&](Glb& g) { PackedView(g, tv)["filter"] = "zip"; }, "/filter: an unknown filter zip"},
      {"view without its code", [&](Glb& g) { g.json["bufferViews"][0].erase("extensions"); },
       "/bufferViews/0/extensions/STOMP_packed_views: missing"},
      {"buffer without its length", [](Glb& g) { g.json["buffers"][0].erase("extensions"); },
       "/buffers/0/extensions/STOMP_packed_views: missing"},
      {"unpacked buffer above the limit",
       [](Glb& g) { g.json["buffers"][0]["extensions"]["STOMP_packed_views"]["byteLength"] = 1e12; },
       "/buffers/0/extensions/STOMP_packed_views/byteLength: expected a whole number"},
      {"unpacked length not a number",
       [](Glb& g) { g.json["buffers"][0]["extensions"]["STOMP_packed_views"]["byteLength"] = "many"; },
       "/byteLength: expected a whole number"},
      {"view past the unpacked buffer", [](Glb& g) { g.json["bufferViews"][0]["byteOffset"] = 1 << 24; },
       "/bufferViews/0: reaches past the end of the unpacked buffer"},
      {"code past the buffer", [&](Glb& g) { PackedView(g, tv)["byteOffset"] = g.bin.size() + 1; },
       tp + "/byteOffset: expected a whole number"},
      {"code longer than the buffer", [&](Glb& g) { PackedView(g, tv)["byteLength"] = g.bin.size(); },
       tp + "/byteLength: expected a whole number"},
      {"negative offset", [&](Glb& g) { PackedView(g, 0)["byteOffset"] = -4; }, "/byteOffset: expected a whole number"},
      {"copied view of another length", [&](Glb& g) { PackedView(g, 0)["byteLength"] = 4; }, "4 bytes for a view of"},
      {"code of the wrong length",
       [&](Glb& g) { PackedView(g, tv)["byteLength"] = PackedView(g, tv)["byteLength"].get<int>() - 1; },
       "bytes of code where"},
      {"three-byte indices", [&](Glb& g) { PackedView(g, tv)["width"] = 3; }, "are not whole triangles"},
      {"width beyond four", [&](Glb& g) { PackedView(g, tv)["width"] = 8; }, tp + "/width: expected a whole number"},
      {"a repeat from before the first element",
       [&](Glb& g) {
         for (size_t v = 0; v < g.json["bufferViews"].size(); ++v)
           if (PackedView(g, static_cast<int>(v)).value("filter", "") == "repeats") {
             size_t i = 0;
             while (g.bin[codeAt(g, static_cast<int>(v)) + i] == 0) ++i;  // the first repeat
             // Keeps the case valid: with fewer than 200 elements before it, a repeat from 255
             // back must point before the first one.
             ASSERT_LT(i, 200u);
             g.bin[codeAt(g, static_cast<int>(v)) + i] = '\xff';
             // One damaged view is enough, so the failure below is reached only if no view uses
             // this code.
             return;
           }
         ADD_FAILURE() << "no positions in the repeat code";
       },
       "repeats one 255 back of"},
      {"repeats not whole elements",
       [&](Glb& g) {
         for (size_t v = 0; v < g.json["bufferViews"].size(); ++v)
           if (PackedView(g, static_cast<int>(v)).value("filter", "") == "repeats")
             PackedView(g, static_cast<int>(v))["byteStride"] = 7;
       },
       "are not whole elements of 7"},
      {"an edge code past the edges kept", [&](Glb& g) { g.bin[codeAt(g, tv)] = '\xc8'; },
       "triangle 0 names edge code 200"},
      {"an edge not seen yet",
       [&](Glb& g) {
         // Triangle 0 has no triangle before it to share an edge with, so the search starts at 1
         // and stops at the first nonzero edge code.
         size_t t = 1;
         while (g.bin[codeAt(g, tv) + t] == 0) ++t;  // the first triangle on an edge of those before
         // An edge code is 1 plus three times the edge's distance, plus a remainder below 3: (94 -
         // 1) / 3 = 31. That distance can be written in the code, but the few triangles so far
         // have not left that many edges.
         g.bin[codeAt(g, tv) + t] = 1 + 3 * 31;
       },
       "names edge 31 of"},
      {"a vertex code past the vertices kept", [&](Glb& g) { g.bin[codeAt(g, tv) + triangles(g)] = 100; },
       "vertex code 100 names no recent vertex"},
      {"a vertex not seen yet", [&](Glb& g) { g.bin[codeAt(g, tv) + triangles(g)] = 5; },
       "vertex code 5 names no recent vertex"},
      {"a written-out index past the vertices",
       [&](Glb& g) {
         // The high byte of the last index written out (the code's last byte).
         g.bin[codeAt(g, tv) + PackedView(g, tv)["byteLength"].get<size_t>() - 1] = '\x40';
       },
       " of 904 vertices"},
  };
  // The road paint's positions are in the lane code.
  const Glb paint = Split(FileBytes(fs::path(PackedDir()) / "markings/finish.glb"));
  // The cases separate checks that lie close together. A stride of 6 is no multiple of the 4-byte
  // lanes. A stride of 20 is five lanes and passes that check, but the view's length does not
  // divide by it.
  const BadCase paintCases[] = {
      {"lanes three bytes wide", [](Glb& g) { PackedView(g, 0)["width"] = 3; }, "lanes 3 bytes wide"},
      {"elements not whole lanes", [](Glb& g) { PackedView(g, 0)["byteStride"] = 6; },
       "elements of 6 bytes in lanes 4 bytes wide"},
      {"a view not whole elements", [](Glb& g) { PackedView(g, 0)["byteStride"] = 20; },
       "are not whole elements of 20"},
      {"lane code of the wrong length", [](Glb& g) { PackedView(g, 0)["byteLength"] = 12; }, "12 bytes of code where"},
  };
  // The two tables differ in length, so each travels as a pointer to its first case with a count
  // and is made into a span again inside the loop.
  for (auto [file, cases, count] :
       {std::tuple{&good, &cases[0], std::size(cases)}, {&paint, &paintCases[0], std::size(paintCases)}}) {
    for (const BadCase& c : std::span(cases, count)) {
      Glb g = *file;
      c.change(g);
      Model m;
      std::string error;
      EXPECT_FALSE(m.Read(Pack(g), "models/packed.glb", error)) << c.name;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << "\nwanted: " << c.error << "\ngot: " << error;
      EXPECT_TRUE(m.nodes.empty() && m.meshes.empty()) << c.name << ": nothing half read is kept";
    }
    // The unchanged file, split and packed in the same way, must still read. This shows that the
    // errors above came from the changes and not from taking the file apart.
    Model m;
    std::string error;
    EXPECT_TRUE(m.Read(Pack(*file), "models/packed.glb", error)) << error;
  }
}

}  // namespace
}  // namespace model_test
}  // namespace stomp
