// Service objects: made from their named resources on first use, kept across scene loads,
// remade after destruction; the haptics switch comes from the resource.
#include <gtest/gtest.h>

#include "game/flow/DataManager.h"
#include "game/flow/HapticManager.h"
#include "platform/scene/ServiceObject.h"
#include "support/Fixture.h"

namespace stomp {
namespace service_objects_test {
namespace {

// Haptics holds its request list statically, outside any one test, so it is cleared both before
// and after each test. Without that, exact checks such as the size of 2 below would also count
// requests left by an earlier test.
struct ServiceObjectsTest : ::testing::Test {
  void SetUp() override { Haptics::Reset(); }
  void TearDown() override { Haptics::Reset(); }
};

TEST_F(ServiceObjectsTest, TheFirstTriggerMakesTheHapticsServiceAndLaterScenesReuseIt) {
  test::Fixture f(test::Fixture::FixturesDir() + "/audio");
  f.LoadScene(0);
  // Loading the scene alone makes no service, so the object seen further down can only come from
  // the Instance() calls.
  EXPECT_EQ(f.engine().Find("SYS Haptic Manager"), nullptr);
  HapticManager::Instance()->Trigger(HapticType::LightImpact);
  HapticManager* first = HapticManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());
  f.LoadScene(1);
  ASSERT_EQ(HapticManager::Instance(), first);
  HapticManager::Instance()->Trigger(HapticType::None);  // "none" is still a request
  // One request per scene: LightImpact from scene 0, None from scene 1. The assertion stops the
  // test before indexes 0 and 1 are read from a shorter list.
  ASSERT_EQ(Haptics::Requests().size(), 2u);
  const HapticRequest& r = Haptics::Requests()[0];
  EXPECT_EQ(r.type, HapticType::LightImpact);
  EXPECT_FALSE(r.defaultToRegularVibrate);
  EXPECT_FALSE(r.allowRumble);
  EXPECT_FALSE(r.routineSupport);
  EXPECT_EQ(r.controllerId, -1);
  EXPECT_EQ(Haptics::Requests()[1].type, HapticType::None);
}

TEST_F(ServiceObjectsTest, ADisabledTemplateNeverVibrates) {
  test::Fixture f(test::Fixture::FixturesDir() + "/audio_haptics_off");
  f.LoadScene(0);
  // A disabled service is still made and returned by Instance(); its Trigger drops all three
  // calls, so the request list stays empty.
  for (int i = 0; i < 3; ++i) HapticManager::Instance()->Trigger(HapticType::HeavyImpact);
  EXPECT_FALSE(HapticManager::Instance()->enabled());
  EXPECT_TRUE(Haptics::Requests().empty());
}

TEST_F(ServiceObjectsTest, AHandPlacedCopyIsNotTheInstance) {
  test::Fixture f(test::Fixture::FixturesDir() + "/audio");
  GameObject* placed = f.BuildOne(R"({"name": "Placed", "components": [{"type": "HapticManager"}]})");
  // Instance() does not adopt a component of the right type that already stands in the scene.
  EXPECT_NE(HapticManager::Instance(), placed->GetComponent<HapticManager>());
}

TEST_F(ServiceObjectsTest, TheDataServiceGivesItsAssetsAndIsRemadeAfterDestruction) {
  test::Fixture f(test::Fixture::FixturesDir() + "/audio");
  f.LoadScene(0);
  auto global = DataManager::GlobalData();
  EXPECT_TRUE(global);
  EXPECT_TRUE(DataManager::TemplateCategory());
  // A Ref turns false once its object is destroyed, which the check after the step relies on; a
  // raw pointer would dangle there.
  Ref<DataManager> first = DataManager::Instance();
  f.LoadScene(1);
  EXPECT_EQ(DataManager::Instance(), first.get());
  f.engine().Destroy(first->gameObject());
  // Gives the engine a frame to carry out the destruction before the reference is tested.
  f.Step();
  EXPECT_FALSE(first);
  ASSERT_NE(DataManager::Instance(), nullptr);
  EXPECT_EQ(f.engine().FindObjectOfType<DataManager>(), DataManager::Instance());
}

TEST_F(ServiceObjectsTest, AMissingResourceOrComponentGivesNoInstance) {
  test::Fixture f(test::Fixture::FixturesDir() + "/audio");
  struct Case {
    const char* resource;
    const char* log;
  };
  for (Case c : {Case{"Nothing Here", "Service: cannot make \"Nothing Here\" (missing or malformed resource)"},
                 Case{"No Service", "Service: resource \"No Service\" lacks its service component"}}) {
    // A new empty slot for each case forces ServiceInstance to try the resource. "Nothing Here"
    // fails before anything is cloned, while "No Service" is cloned first and then found to lack a
    // HapticManager.
    Ref<HapticManager> slot;
    EXPECT_EQ(ServiceInstance(slot, c.resource), nullptr);
    EXPECT_EQ(Log::Count(c.log), 1) << c.resource;
  }
  f.Step();
  EXPECT_EQ(f.engine().Find("No Service"), nullptr);  // the useless clone is gone
}

}  // namespace
}  // namespace service_objects_test
}  // namespace stomp
