/*
 * Checks the state machine by watching three things: a journal of hook calls, the current state,
 * and the log. JournalState writes each hook it receives into a journal shared by the states of a
 * test, so one list shows the order of calls across states. The Machine fixture links Patrol and
 * Shake in both directions and adds Patrol first, which makes it the current state at the start of
 * each test. Tests then call the machine or a state and compare the journal or log with the exact
 * expected entries, so extra hooks and extra lines fail as well as missing ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/fsm/FSMSystem.h"
#include "platform/core/Log.h"

namespace stomp {
namespace fsmtest {
namespace {

// A state that writes its hooks into a shared journal and can run a scripted action.
class JournalState : public FSMState {
 public:
  JournalState(FSMSystem* m, stomp::StateID id, std::vector<std::string>& journal) : FSMState(m), journal_(journal) {
    stateID = id;
  }
  void DoBeforeEnter() override { Note("enter"); }
  void DoAfterLeave() override { Note("leave"); }
  void Act() override {
    Note("act");
    // Runs after the note, so a transition made by the script is journalled after "act". An empty
    // function is skipped.
    if (onAct) onAct();
  }
  void Reason() override { Note("reason"); }
  // Entries read like "Patrol:enter", the state's printed name and then the hook.
  void Note(const char* what) { journal_.push_back(StateIDName(stateID) + ":" + what); }
  FSMSystem* machine() const { return fSMSystem; }

  std::function<void()> onAct;

 private:
  // Held by reference, so the journal must stay alive for as long as the state's hooks can run.
  std::vector<std::string>& journal_;
};

class Machine : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The log is global, so lines left by an earlier test would upset the counts.
    Log::Clear();
    patrol = std::make_shared<JournalState>(&fsm, StateID::Patrol, journal);
    shake = std::make_shared<JournalState>(&fsm, StateID::Shake, journal);
    // A transition may name a state that is not in the machine yet; the target is looked up when
    // the transition is performed.
    patrol->AddTransition(Transition::SeePlayer, StateID::Shake);
    shake->AddTransition(Transition::LostPlayer, StateID::Patrol);
    fsm.AddState(patrol);
    fsm.AddState(shake);
  }
  // The one line logged since the set-up, with its level.
  std::pair<LogLevel, std::string> OnlyLine() const {
    EXPECT_EQ(Log::Lines().size(), 1u);
    // The expectation above does not stop the function, so an empty log needs its own return
    // before back() is called.
    if (Log::Lines().empty()) return {LogLevel::Info, ""};
    return {Log::Lines().back().level, Log::Lines().back().text};
  }

  FSMSystem fsm;
  std::vector<std::string> journal;
  std::shared_ptr<JournalState> patrol, shake;
};

TEST(FSMNames, MembersPrintByNameAndUnknownValuesByNumber) {
  EXPECT_EQ(TransitionName(Transition::NullTransition), "NullTransition");
  EXPECT_EQ(TransitionName(Transition::SeePlayer), "SeePlayer");
  EXPECT_EQ(TransitionName(Transition::LostPlayer), "LostPlayer");
  EXPECT_EQ(TransitionName(Transition::LeavePlayer), "LeavePlayer");
  // 9 is not the value of a member, so the number itself is printed.
  EXPECT_EQ(TransitionName(static_cast<Transition>(9)), "9");
  EXPECT_EQ(StateIDName(StateID::NullState), "NullState");
  EXPECT_EQ(StateIDName(StateID::Shake), "Shake");
  EXPECT_EQ(StateIDName(StateID::Patrol), "Patrol");
  EXPECT_EQ(StateIDName(StateID::Follow), "Follow");
  // The numbers are pinned too, so reordering the members fails here.
  EXPECT_EQ(static_cast<int>(StateID::Patrol), 2);
  EXPECT_EQ(static_cast<int>(Transition::LeavePlayer), 3);
}

TEST_F(Machine, FirstStateAddedBecomesCurrentWithoutItsEnterHook) {
  EXPECT_EQ(fsm.currentStateID, StateID::Patrol);
  EXPECT_EQ(fsm.currentState, patrol);
  // Set-up has already added both states, so an empty journal shows that adding runs no hook.
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(Machine, TransitionLeavesOldStateThenEntersNewOne) {
  fsm.PerformTransition(Transition::SeePlayer);
  EXPECT_EQ(journal, (std::vector<std::string>{"Patrol:leave", "Shake:enter"}));
  EXPECT_EQ(fsm.currentStateID, StateID::Shake);
  EXPECT_EQ(fsm.currentState, shake);
}

TEST_F(Machine, EnterHookRunsWhileNewStateIsAlreadyCurrent) {
  // Starts as NullState, so a hook that never ran would be noticed as well.
  StateID seen = StateID::NullState;
  struct Probe : FSMState {
    stomp::StateID* seen;
    Probe(FSMSystem* m, stomp::StateID* s) : FSMState(m), seen(s) { stateID = stomp::StateID::Follow; }
    // Reads the machine from inside the hook, the one moment at which the order of switching and
    // entering can be seen.
    void DoBeforeEnter() override { *seen = fSMSystem->currentStateID; }
    void Act() override {}
    void Reason() override {}
  };
  fsm.AddState(std::make_shared<Probe>(&fsm, &seen));
  patrol->AddTransition(Transition::LeavePlayer, StateID::Follow);
  fsm.PerformTransition(Transition::LeavePlayer);
  EXPECT_EQ(seen, StateID::Follow);
}

// The target being the current state is no reason to skip the hooks: both run, in the usual order.
TEST_F(Machine, TransitionToItselfRunsLeaveThenEnterOnSameState) {
  patrol->AddTransition(Transition::LeavePlayer, StateID::Patrol);
  fsm.PerformTransition(Transition::LeavePlayer);
  EXPECT_EQ(journal, (std::vector<std::string>{"Patrol:leave", "Patrol:enter"}));
  EXPECT_EQ(fsm.currentState, patrol);
}

TEST_F(Machine, UpdateRunsActThenReasonOfTheStateCurrentAfterAct) {
  fsm.Update();
  EXPECT_EQ(journal, (std::vector<std::string>{"Patrol:act", "Patrol:reason"}));
  journal.clear();
  // The switch happens in the middle of an update. Reason then goes to Shake, the new current
  // state, while Shake's Act waits for the next update, so no "Shake:act" appears.
  patrol->onAct = [this] { fsm.PerformTransition(Transition::SeePlayer); };
  fsm.Update();
  EXPECT_EQ(journal, (std::vector<std::string>{"Patrol:act", "Patrol:leave", "Shake:enter", "Shake:reason"}));
}

// NullState doubles as the answer for "no such transition". A lookup is not a misuse, so even
// NullTransition logs nothing here.
TEST_F(Machine, GetOutputStateOfMissingTransitionIsNullStateAndSilent) {
  EXPECT_EQ(patrol->GetOutputState(Transition::SeePlayer), StateID::Shake);
  EXPECT_EQ(patrol->GetOutputState(Transition::LostPlayer), StateID::NullState);
  EXPECT_EQ(patrol->GetOutputState(Transition::NullTransition), StateID::NullState);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(Machine, DuplicateTransitionKeepsFirstTarget) {
  // SeePlayer already leads to Shake from the set-up; the second target is refused, not swapped
  // in.
  patrol->AddTransition(Transition::SeePlayer, StateID::Follow);
  EXPECT_EQ(patrol->GetOutputState(Transition::SeePlayer), StateID::Shake);
}

TEST_F(Machine, DuplicateStateKeepsFirstState) {
  auto other = std::make_shared<JournalState>(&fsm, StateID::Shake, journal);
  fsm.AddState(other);
  // Compares pointers, because both states carry the same id and only identity tells them apart.
  EXPECT_EQ(fsm.GetState(StateID::Shake), shake);
}

TEST_F(Machine, DeletedCurrentStateKeepsRunningAndCanLeaveButNotBeReentered) {
  fsm.DeleteState(StateID::Patrol);
  EXPECT_EQ(fsm.GetState(StateID::Patrol), nullptr);
  // Watches the lifetime without adding an owner, which a second shared_ptr would do.
  std::weak_ptr<JournalState> weak = patrol;
  patrol.reset();  // the machine's current state is now its only owner
  ASSERT_FALSE(weak.expired());
  fsm.Update();
  EXPECT_EQ(journal, (std::vector<std::string>{"Patrol:act", "Patrol:reason"}));
  // The deleted state still has its own transition table, so it can find the way to Shake.
  fsm.PerformTransition(Transition::SeePlayer);
  EXPECT_EQ(fsm.currentStateID, StateID::Shake);
  EXPECT_TRUE(weak.expired());  // released once it stopped being current
  journal.clear();
  // Shake's table still names Patrol, but the machine no longer knows it. The lookup fails before
  // the leave hook, so Shake stays current and the journal stays empty.
  fsm.PerformTransition(Transition::LostPlayer);
  EXPECT_EQ(fsm.currentStateID, StateID::Shake);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(OnlyLine().second, "在状态机里面不存在状态Patrol,无法进行状态转换");
}

TEST_F(Machine, DeletedTransitionNoLongerLeadsAnywhere) {
  patrol->DeleteTransition(Transition::SeePlayer);
  EXPECT_EQ(patrol->GetOutputState(Transition::SeePlayer), StateID::NullState);
  // Removing an existing transition is silent; only a missing or null one is logged.
  EXPECT_TRUE(Log::Lines().empty());
}

// With no current state there is nothing to act or to leave, so both calls must return without
// touching a null pointer.
TEST(FSMEmpty, MachineWithoutStatesIgnoresUpdateAndTransitions) {
  Log::SetEcho(false);
  Log::Clear();
  FSMSystem fsm;
  fsm.Update();
  fsm.PerformTransition(Transition::SeePlayer);
  EXPECT_EQ(fsm.currentState, nullptr);
  EXPECT_EQ(fsm.currentStateID, StateID::NullState);
}

// Every refused call: its fixed text at its level, and nothing changed.
struct Misuse {
  const char* what;
  // Receives the machine and its current state, Patrol; a case uses whichever of the two it
  // misuses.
  std::function<void(FSMSystem&, JournalState&)> call;
  LogLevel level;
  const char* text;
};

TEST_F(Machine, EveryMisuseLogsItsFixedTextAtItsLevelAndChangesNothing) {
  // The cases share one machine and run in this order, so each relies on the earlier ones having
  // changed nothing. LostPlayer with a null target, for example, must really be refused, or the
  // later case that performs LostPlayer would find it in Patrol.
  const std::vector<Misuse> cases = {
      {"AddTransition null transition",
       [](auto&, auto& s) { s.AddTransition(Transition::NullTransition, StateID::Shake); }, LogLevel::Error,
       "不允许NullTransition"},
      {"AddTransition null target", [](auto&, auto& s) { s.AddTransition(Transition::LostPlayer, StateID::NullState); },
       LogLevel::Error, "不允许NullStateID"},
      {"AddTransition duplicate", [](auto&, auto& s) { s.AddTransition(Transition::SeePlayer, StateID::Follow); },
       LogLevel::Error, "添加转换条件的时候SeePlayer已经存在于transitionStateDic中"},
      {"DeleteTransition null", [](auto&, auto& s) { s.DeleteTransition(Transition::NullTransition); }, LogLevel::Error,
       "不允许NullTransition"},
      {"DeleteTransition missing", [](auto&, auto& s) { s.DeleteTransition(Transition::LeavePlayer); }, LogLevel::Error,
       "删除转换条件的时候LeavePlayer不存在于transitionStateDic中"},
      {"AddState null", [](auto& m, auto&) { m.AddState(nullptr); }, LogLevel::Error, "FSMState不能为空"},
      {"AddState duplicate",
       [this](auto& m, auto&) { m.AddState(std::make_shared<JournalState>(&m, StateID::Patrol, journal)); },
       LogLevel::Error, "状态Patrol已经存在\uFF0C无法重复添加"},
      {"DeleteState null", [](auto& m, auto&) { m.DeleteState(StateID::NullState); }, LogLevel::Error,
       "无法删除空状态"},
      {"DeleteState missing", [](auto& m, auto&) { m.DeleteState(StateID::Follow); }, LogLevel::Error,
       "无法删除不存在的状态"},
      {"PerformTransition null", [](auto& m, auto&) { m.PerformTransition(Transition::NullTransition); },
       LogLevel::Error, "无法执行空的转换条件"},
      {"PerformTransition not in current state", [](auto& m, auto&) { m.PerformTransition(Transition::LostPlayer); },
       LogLevel::Warning, "当前状态Patrol无法根据转换条件LostPlayer发生转换"},
      {"PerformTransition to unregistered id",
       [](auto& m, auto& s) {
         // This call succeeds and leaves LeavePlayer in Patrol, so the case has to follow the one
         // that expects it to be missing. It must also log nothing, since only the line from the
         // failed transition may appear.
         s.AddTransition(Transition::LeavePlayer, StateID::Follow);
         m.PerformTransition(Transition::LeavePlayer);
       },
       LogLevel::Error, "在状态机里面不存在状态Follow\x2C无法进行状态转换"},
  };
  for (const Misuse& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that OnlyLine sees the lines of this call alone.
    Log::Clear();
    journal.clear();
    c.call(fsm, *patrol);
    auto [level, text] = OnlyLine();
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(text, c.text);
    // The same state object must still be current, both states still registered and the original
    // transition intact; the empty journal adds that no hook ran on the way to the refusal.
    EXPECT_EQ(fsm.currentState, patrol);
    EXPECT_EQ(fsm.currentStateID, StateID::Patrol);
    EXPECT_EQ(fsm.GetState(StateID::Patrol), patrol);
    EXPECT_EQ(fsm.GetState(StateID::Shake), shake);
    EXPECT_EQ(patrol->GetOutputState(Transition::SeePlayer), StateID::Shake);
    EXPECT_TRUE(journal.empty());
  }
}

}  // namespace
}  // namespace fsmtest
}  // namespace stomp
