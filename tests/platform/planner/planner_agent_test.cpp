// The planner agent: which plan it picks, how it waits after a failed search, how it walks to an
// action's area, and how it copes with failing, vetoed and destroyed actions and targets.
#include "platform/planner/planner_agent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "planner_test_support.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

using test::Pairs;
using test::ScriptedAction;
using test::WalkingResolver;

// Time step the tests pass to every frame. Frame counts below turn into seconds through it: 30
// frames make the half-second retry delay set in the fixture.
constexpr float kFrame = 1.f / 60.f;

struct ActionRecipe {
  const char* Label;
  float Cost;
  Pairs Preconditions;
  Pairs Effects;
};

// Puts the action on the given object as a component, so the scene object holds it and callers
// keep only a reference. It does not register the action with any agent. The journal may be null,
// as in the replay inside PlanChoiceTest, and is set before any planning can call the action.
ScriptedAction& Build(SceneObject& on, const ActionRecipe& recipe,
                      std::vector<std::string>* journal) {
  auto& action = on.AddComponent<ScriptedAction>();
  action.Label = recipe.Label;
  action.Cost = recipe.Cost;
  action.Journal = journal;
  for (const auto& [key, value] : recipe.Preconditions) action.AddPrecondition(key, value);
  for (const auto& [key, value] : recipe.Effects) action.AddEffect(key, value);
  return action;
}

// One enemy-like object with an agent and its actions on the same object (so the agent's body
// is the object's own transform), and a journal of every event and action call.
class PlannerAgentTest : public ::testing::Test {
 protected:
  // Turns each agent event into one text line in the journal that the scripted actions also write
  // to, so a test can compare the relative order of events and action calls. The lambdas capture
  // this, which is why the subscriptions are kept as members of the same fixture.
  PlannerAgentTest() {
    agent.FailedPlanningDelay = 0.5f;
    subscriptions.push_back(agent.OnPlanFound.SubscribeScoped(
        [this](const WorldState&, PlanView plan) { journal.push_back("plan " + Text(plan)); }));
    subscriptions.push_back(agent.OnPlanSearchFailed.SubscribeScoped(
        [this](const WorldState&) { journal.push_back("no plan"); }));
    subscriptions.push_back(
        agent.OnPlanFinished.SubscribeScoped([this] { journal.push_back("finished"); }));
    subscriptions.push_back(agent.OnActionStarted.SubscribeScoped(
        [this](PlannerAction& a) { journal.push_back(Label(a) + " started"); }));
    subscriptions.push_back(
        agent.OnActionFinished.SubscribeScoped([this](PlannerAction& a, ActionResult r) {
          journal.push_back(Label(a) + " " + ActionResultName(r));
        }));
  }

  // Uses the fixture's own object unless another is given. Tests that run frames can rely on the
  // agent gathering the action in its first frame; tests that call MakePlan directly run no frame
  // and must also call AddAction.
  ScriptedAction& Add(const ActionRecipe& recipe, SceneObject* on = nullptr) {
    return Build(on ? *on : body, recipe, &journal);
  }
  // Only adds keys: a key that is already present keeps its old value, so changing one later takes
  // SetWorldState.
  void State(const Pairs& pairs) {
    for (const auto& [key, value] : pairs) agent.AddWorldState(key, value);
  }
  void Goal(const Pairs& pairs) {
    for (const auto& [key, value] : pairs) agent.AddGoal(key, value);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  // Matches whole lines, so "plan direct" does not count a line such as "plan direct>finish".
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }

  // Falls back to "?" for an action that is not a ScriptedAction, so a journal line can still be
  // written for it.
  static std::string Label(const PlannerAction& action) {
    const auto* scripted = dynamic_cast<const ScriptedAction*>(&action);
    return scripted ? scripted->Label : "?";
  }
  // Joins labels in plan order, giving "prepare>finish" for two steps and "-" for an empty plan.
  // An entry can be empty when its action has been destroyed, hence the check before the
  // dereference.
  static std::string Text(PlanView plan) {
    std::string text;
    for (const auto& action : plan) {
      if (!text.empty()) text += '>';
      text += action ? Label(*action) : "dead";
    }
    return text.empty() ? "-" : text;
  }

  std::vector<std::string> journal;  // first, so it outlives the actions writing to it at teardown
  // The scene comes before the two references below because members are initialised in declaration
  // order and both are made from it.
  Scene scene;
  SceneObject& body = scene.CreateObject("enemy");
  PlannerAgent& agent = body.AddComponent<PlannerAgent>();
  // Declared last so that it is destroyed first: the handlers are detached while the agent and the
  // journal they use still exist.
  std::vector<Subscription> subscriptions;
};

// --- Which plan wins -----------------------------------------------------------------------------

struct PlanCase {
  // Becomes the suffix of the generated test name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* Name;
  std::vector<ActionRecipe> Actions;  // in registration order
  // Must list the keys that actions and goals refer to, even when they are false: an absent key is
  // not treated as false.
  Pairs Start;
  Pairs Goal;
  const char* Expected;  // labels joined by '>', or "-" for no plan
};

// Adds the case parameter to the agent fixture, so each case starts with its own scene, agent and
// journal.
class PlanChoiceTest : public PlannerAgentTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PlanChoiceTest, PicksTheCheapestPlanAndBreaksTiesByRegistrationOrder) {
  const PlanCase& c = GetParam();
  // Registers by hand and in list order, since no frame runs here and the order decides between
  // plans of equal cost.
  for (const ActionRecipe& recipe : c.Actions) agent.AddAction(Add(recipe));
  State(c.Start);
  Goal(c.Goal);
  // The return value is left unchecked because some cases expect no plan; the text comparison
  // covers both outcomes.
  agent.MakePlan();
  EXPECT_EQ(Text(agent.CurrentPlan()), c.Expected);

  // The same set-up in a fresh scene gives the same plan: nothing depends on addresses or runs.
  Scene other;
  // This agent has none of the fixture's subscriptions and its actions get a null journal, so
  // planning is also shown to work with nothing listening.
  PlannerAgent& again = other.CreateObject("enemy").AddComponent<PlannerAgent>();
  for (const ActionRecipe& recipe : c.Actions)
    again.AddAction(Build(again.Object(), recipe, nullptr));
  for (const auto& [key, value] : c.Start) again.AddWorldState(key, value);
  for (const auto& [key, value] : c.Goal) again.AddGoal(key, value);
  again.MakePlan();
  EXPECT_EQ(Text(again.CurrentPlan()), c.Expected);
}

// Shared starting state with all keys present and false. G has to be here too, since a goal on an
// unknown key can never be planned for.
const Pairs kFlags = {{"X", false}, {"Y", false}, {"G", false}};

// Costs are summed over the plan: prepare>finish costs 1 + 1 = 2, which beats direct at 5 but
// loses to direct at 1.5. At a tie of 2 against 2 the first actions are compared by registration:
// prepare at index 0 beats direct at 2, and with the order reversed direct at 0 beats prepare at
// 1. In the single-use case needsTwo clears the X that finish needs, and only a second toggle
// could restore it, so there is no plan. In the enemy case hit is blocked until dodge clears
// RequireDodgeAction, giving a two-step plan of cost 2.
INSTANTIATE_TEST_SUITE_P(
    Plans, PlanChoiceTest,
    ::testing::Values(
        PlanCase{"CheaperLongerBeatsDearerShorter",
                 {{"direct", 5.f, {}, {{"G", true}}},
                  {"prepare", 1.f, {}, {{"X", true}}},
                  {"finish", 1.f, {{"X", true}}, {{"G", true}}}},
                 kFlags,
                 {{"G", true}},
                 "prepare>finish"},
        PlanCase{"ShorterWinsWhenCheaper",
                 {{"direct", 1.5f, {}, {{"G", true}}},
                  {"prepare", 1.f, {}, {{"X", true}}},
                  {"finish", 1.f, {{"X", true}}, {{"G", true}}}},
                 kFlags,
                 {{"G", true}},
                 "direct"},
        PlanCase{"EqualCostsGoToTheFirstRegistered",
                 {{"first", 1.f, {}, {{"G", true}}}, {"second", 1.f, {}, {{"G", true}}}},
                 kFlags,
                 {{"G", true}},
                 "first"},
        PlanCase{"EqualCostsCompareActionByAction",
                 {{"prepare", 1.f, {}, {{"X", true}}},
                  {"finish", 1.f, {{"X", true}}, {{"G", true}}},
                  {"direct", 2.f, {}, {{"G", true}}}},
                 kFlags,
                 {{"G", true}},
                 "prepare>finish"},
        PlanCase{"EqualCostsCompareActionByActionReversed",
                 {{"direct", 2.f, {}, {{"G", true}}},
                  {"prepare", 1.f, {}, {{"X", true}}},
                  {"finish", 1.f, {{"X", true}}, {{"G", true}}}},
                 kFlags,
                 {{"G", true}},
                 "direct"},
        PlanCase{"AnActionIsUsedOnceOnly",
                 {{"toggle", 1.f, {}, {{"X", true}}},
                  {"needsTwo", 1.f, {{"X", true}}, {{"X", false}, {"Y", true}}},
                  {"finish", 1.f, {{"X", true}, {"Y", true}}, {{"G", true}}}},
                 kFlags,
                 {{"G", true}},
                 "-"},
        PlanCase{"NoGoalTakesTheCheapestSingleAction",
                 {{"dear", 2.f, {}, {{"X", true}}}, {"cheap", 0.5f, {}, {{"Y", true}}}},
                 kFlags,
                 {},
                 "cheap"},
        PlanCase{
            "AHeldGoalStillNeedsOneAction",
            {{"dear", 2.f, {}, {}}, {"blocked", 0.1f, {{"Y", true}}, {}}, {"cheap", 1.f, {}, {}}},
            {{"G", true}, {"Y", false}},
            {{"G", true}},
            "cheap"},
        PlanCase{
            "APreconditionOnAnUnknownKeyMakesTheActionUnusable",
            {{"odd", 0.1f, {{"Missing", false}}, {{"G", true}}}, {"plain", 1.f, {}, {{"G", true}}}},
            kFlags,
            {{"G", true}},
            "plain"},
        PlanCase{"AGoalOnAnUnknownKeyHasNoPlan",
                 {{"plain", 1.f, {}, {{"Missing", true}}}},
                 kFlags,
                 {{"Missing", true}},
                 "-"},
        PlanCase{"TheEnemyDodgesBeforeItHits",
                 {{"hit",
                   1.f,
                   {{"RequireRest", false}, {"RequireDodgeAction", false}},
                   {{"CanBackflip", true}, {"HitPerformed", true}}},
                  {"dodge", 1.f, {{"RequireDodgeAction", true}}, {{"RequireDodgeAction", false}}},
                  {"backflip", 1.f, {{"CanBackflip", true}}, {{"RequireRest", false}}},
                  {"rest", 1.f, {{"RequireRest", true}}, {{"RequireRest", false}}},
                  {"keepClose", 1.f, {}, {{"KeepCloseToTarget", true}}}},
                 {{"HitPerformed", false},
                  {"RequireDodgeAction", true},
                  {"RequireRest", false},
                  {"CanBackflip", false},
                  {"KeepCloseToTarget", false}},
                 {{"HitPerformed", true}},
                 "dodge>hit"}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.Name); });

// With both actions usable, cheap at cost 1 would win; its veto leaves dear at cost 3. The
// counters show that the planner resets and asks an action once per planning, not once per search
// node.
TEST_F(PlannerAgentTest, ProceduralVetoesLeaveActionsOutAndAreAskedOncePerPlanning) {
  State(kFlags);
  Goal({{"G", true}});
  ScriptedAction& cheap = Add({"cheap", 1.f, {}, {{"G", true}}});
  ScriptedAction& dear = Add({"dear", 3.f, {}, {{"G", true}}});
  agent.AddAction(cheap);
  agent.AddAction(dear);

  cheap.Usable = false;
  agent.MakePlan();
  EXPECT_EQ(Text(agent.CurrentPlan()), "dear");
  EXPECT_EQ(cheap.Checks, 1);
  EXPECT_EQ(dear.Checks, 1);
  EXPECT_EQ(cheap.Resets, 1);

  // With both actions vetoed there is nothing left to search, so planning fails and reports it
  // through the event as well as the return value.
  dear.Usable = false;
  EXPECT_FALSE(agent.MakePlan());
  EXPECT_EQ(journal.back(), "no plan");
  EXPECT_EQ(dear.Checks, 2);  // every action is asked at every planning, chosen or not
}

// Each action sets a key of its own, so no branch repeats another's state until the same set has
// been used. One step gives 40 states and two steps give 780 distinct pairs, so a limit of 500 is
// passed before the third level is needed.
TEST_F(PlannerAgentTest, AnAbsurdActionSetStopsAtTheNodeLimit) {
  // 40 actions that can be chained in any order toward a goal nothing reaches: without the
  // bound this would be 40! sequences.
  LogCapture log(scene.GetLog());
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("Key" + std::to_string(i));
  agent.AddWorldState("Never", false);
  for (int i = 0; i < 40; ++i) {
    agent.AddWorldState(names[static_cast<std::size_t>(i)], false);
    ScriptedAction& action = Add({"step", 1.f, {}, {}});
    // The effect is added before the action is handed to the agent, so the recipe can leave it
    // empty and the key can be built at run time.
    action.AddEffect(names[static_cast<std::size_t>(i)], true);
    agent.AddAction(action);
  }
  agent.AddGoal("Never", true);
  agent.MaxSearchNodes = 500;

  EXPECT_FALSE(agent.MakePlan());
  EXPECT_LE(agent.LastSearchNodes(), 500);
  EXPECT_TRUE(log.Contains("search stopped at 500 states"));
}

// --- The cycle -----------------------------------------------------------------------------------

TEST_F(PlannerAgentTest, RunsAPlanStepByStepWithEventsInOrder) {
  State(kFlags);
  Goal({{"G", true}});
  ScriptedAction& prepare = Add({"prepare", 1.f, {}, {{"X", true}}});
  Add({"finish", 1.f, {{"X", true}}, {{"G", true}}});
  // Three frames make the first step span several updates: it runs in frames one to three, and its
  // effect on X shows only after the third.
  prepare.FramesToRun = 3;

  Frames(1);  // first frame: registers the actions found on the object, plans, starts
  EXPECT_EQ(agent.Actions().size(), 2u);
  EXPECT_EQ(Text(agent.CurrentPlan()), "prepare>finish");
  Frames(2);
  EXPECT_TRUE(agent.GetWorldState().Get("X").value());
  // The effect changed the world state, so the rest of the plan is made again from it.
  Frames(2);
  EXPECT_TRUE(agent.GetWorldState().Get("G").value());
  const std::vector<std::string> expected = {
      "plan prepare>finish", "prepare start",   "prepare started", "prepare end",
      "prepare Complete",    "plan finish",     "finish start",    "finish started",
      "finish end",          "finish Complete", "finished"};
  // Only the first 11 lines are compared because the agent goes on planning after the goal is
  // reached, so more lines can follow.
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 11), expected);
}

TEST_F(PlannerAgentTest, AFailedSearchWaitsItsDelayBeforeTryingAgain) {
  State(kFlags);
  Goal({{"G", true}});
  // Its effect on X brings G no closer, so the search fails although a usable action exists.
  Add({"useless", 1.f, {}, {{"X", true}}});

  Frames(1);
  EXPECT_EQ(Count("no plan"), 1);
  EXPECT_FLOAT_EQ(agent.RetryDelay(), 0.5f);
  // Adds 29/60, about 0.483 seconds, since the failed search, which is still below the 0.5 second
  // delay.
  Frames(29);  // just short of half a second
  EXPECT_EQ(Count("no plan"), 1);
  // A few frames of slack past the 30-frame mark absorb rounding in the summed time, yet are far
  // too few for a third try.
  Frames(4);
  EXPECT_EQ(Count("no plan"), 2);

  // Once the goal becomes reachable the next try finds it.
  ScriptedAction& direct = Add({"direct", 1.f, {}, {{"G", true}}});
  // Keeps the action running past the end of the test, so exactly one plan is counted below.
  direct.FramesToRun = 100;
  agent.AddAction(direct);
  // One frame more than the full delay, so the next try falls inside this stretch wherever in the
  // previous four frames the last one came.
  Frames(31);
  EXPECT_EQ(Count("plan direct"), 1);
}

// The walker covers one metre a frame, so after three frames the body is about three metres from
// the player and outside the one-metre range. The state change made there leaves the hit's
// precondition false, and it must be noticed on arrival, before the action starts.
TEST_F(PlannerAgentTest, AWorldChangeDuringTheWalkReplansInsteadOfStarting) {
  State({{"RequireDodgeAction", false}, {"HitPerformed", false}});
  Goal({{"HitPerformed", true}});
  SceneObject& player = scene.CreateObject("player");
  player.GetTransform().SetPosition({6.f, 0.f, 0.f});
  ScriptedAction& hit =
      Add({"hit", 1.f, {{"RequireDodgeAction", false}}, {{"HitPerformed", true}}});
  hit.executionRangeLimit = 1.f;
  hit.SetExecutionAreaTransform(&player.GetTransform());
  ScriptedAction& dodge =
      Add({"dodge", 1.f, {{"RequireDodgeAction", true}}, {{"RequireDodgeAction", false}}});
  // Keeps dodge running to the end of the test. If it finished, it would clear the flag and the
  // hit could start, spoiling the check that it never did.
  dodge.FramesToRun = 100;
  auto& resolver = body.AddComponent<WalkingResolver>();
  resolver.Body = &body.GetTransform();
  agent.SetMotionResolver(&resolver);

  Frames(3);
  EXPECT_EQ(hit.Starts, 0);
  agent.SetWorldState("RequireDodgeAction", true);
  agent.SetWorldState("RequireDodgeAction", true);  // a repeat changes nothing more
  EXPECT_TRUE(agent.IsModified());
  Frames(5);  // arrives, but the world changed on the way: the hit must not start
  EXPECT_EQ(hit.Starts, 0);
  EXPECT_EQ(dodge.Starts, 1);
  EXPECT_EQ(Count("plan dodge>hit"), 1);
}

TEST_F(PlannerAgentTest, SettingAValueItAlreadyHasDoesNotMarkTheAgent) {
  State(kFlags);
  Goal({{"G", true}});
  // Must still be running at the end: finishing would apply its effect on G and change the world
  // state this test expects to stay put.
  Add({"long", 1.f, {}, {{"G", true}}}).FramesToRun = 100;
  Frames(2);
  agent.SetWorldState("X", false);
  // Setting a key that was never added is ignored: it neither creates the key nor marks the agent.
  agent.SetWorldState("Unknown", true);
  agent.AddWorldState("X", true);  // present already: not overwritten
  agent.AddGoal("G", false);
  EXPECT_FALSE(agent.IsModified());
  EXPECT_FALSE(agent.GetWorldState().Get("X").value());
  EXPECT_FALSE(agent.GetWorldState().Has("Unknown"));
}

// At one metre a frame, four frames leave 5.5 - 4 = 1.5 metres, outside the range of 1. The fifth
// leaves 0.5, so the resolver is called a fifth time and the action starts without waiting for
// another frame.
TEST_F(PlannerAgentTest, WalksToTheAreaThroughTheResolverBeforePerforming) {
  State(kFlags);
  Goal({{"G", true}});
  SceneObject& target = scene.CreateObject("target");
  target.GetTransform().SetPosition({0.f, 0.f, 5.5f});
  ScriptedAction& reach = Add({"reach", 1.f, {}, {{"G", true}}});
  reach.executionRangeLimit = 1.f;
  reach.SetExecutionAreaTransform(&target.GetTransform());
  auto& resolver = body.AddComponent<WalkingResolver>();
  resolver.Body = &body.GetTransform();
  agent.SetMotionResolver(&resolver);

  Frames(4);  // four metres walked, still more than a metre away
  EXPECT_EQ(resolver.Calls, 4);
  EXPECT_EQ(reach.Starts, 0);
  EXPECT_EQ(reach.Executes, 0);
  Frames(1);  // arrives and starts in the same frame
  EXPECT_EQ(reach.Starts, 1);
  EXPECT_LT(glm::distance(body.GetTransform().Position(), target.GetTransform().Position()), 1.f);
  EXPECT_EQ(resolver.Calls, 5);
  EXPECT_EQ(Count("finished"), 1);
}

// The area is one metre away and the range is two, so no walking is needed. The resolver is given
// no Body, since it is never to be called.
TEST_F(PlannerAgentTest, AnActionAlreadyInItsAreaNeverAsksTheResolver) {
  State(kFlags);
  ScriptedAction& near = Add({"near", 1.f, {}, {}});
  near.executionRangeLimit = 2.f;
  near.SetExecutionAreaPosition({1.f, 0.f, 0.f});
  auto& resolver = body.AddComponent<WalkingResolver>();
  agent.SetMotionResolver(&resolver);
  Frames(3);
  EXPECT_EQ(resolver.Calls, 0);
  EXPECT_GE(near.Starts, 1);
}

// A Break from the resolver drops the plan before the action starts. The retry delay applies to
// failed searches only, so a new plan is made in each of the three frames, and each is dropped
// again.
TEST_F(PlannerAgentTest, TheResolverGivingUpDropsThePlan) {
  State(kFlags);
  Goal({{"G", true}});
  ScriptedAction& far = Add({"far", 1.f, {}, {{"G", true}}});
  far.executionRangeLimit = 1.f;
  far.SetExecutionAreaPosition({0.f, 0.f, 50.f});
  auto& resolver = body.AddComponent<WalkingResolver>();
  resolver.Answer = ActionResult::Break;
  agent.SetMotionResolver(&resolver);
  Frames(3);  // plan, break; plan, break; ...
  EXPECT_EQ(far.Starts, 0);
  EXPECT_EQ(Count("plan far"), 3);
  EXPECT_FALSE(agent.HasPlan());
}

TEST_F(PlannerAgentTest, AFailingActionBreaksThePlanAndANewOneIsMade) {
  State(kFlags);
  Goal({{"G", true}});
  ScriptedAction& flaky = Add({"flaky", 1.f, {}, {{"G", true}}});
  // The action starts in frame one and breaks in frame two, so the third frame below is the one
  // that plans and starts it again.
  flaky.FramesToRun = 2;
  flaky.Ending = ActionResult::Break;
  Frames(2);
  EXPECT_EQ(flaky.Ends, 1);
  EXPECT_FALSE(agent.GetWorldState().Get("G").value());  // a broken action applies no effects
  EXPECT_EQ(Count("flaky Break"), 1);
  EXPECT_EQ(Count("finished"), 0);
  Frames(1);
  EXPECT_EQ(Count("plan flaky"), 2);
  EXPECT_EQ(flaky.Starts, 2);
}

// With no goal any action satisfies the search, so the lowest cost decides. Planning, start,
// execution and end all fit in one frame, giving six full cycles in six frames.
TEST_F(PlannerAgentTest, WithoutAGoalTheCheapestUsableActionKeepsRunning) {
  State(kFlags);
  Add({"dear", 2.f, {}, {}});
  ScriptedAction& cheap = Add({"cheap", 1.f, {}, {}});
  Frames(6);  // a one-frame action: every frame plans, runs and finishes it
  EXPECT_EQ(cheap.Starts, 6);
  EXPECT_EQ(Count("finished"), 6);
  EXPECT_EQ(Count("plan dear"), 0);
}

// --- Things that die in the middle of a plan ----------------------------------------------------

TEST_F(PlannerAgentTest, ADestroyedRunningActionDropsThePlan) {
  State(kFlags);
  Goal({{"G", true}});
  ScriptedAction& first = Add({"first", 1.f, {}, {{"G", true}}});
  first.FramesToRun = 100;
  ScriptedAction& backup = Add({"backup", 2.f, {}, {{"G", true}}});
  Frames(3);
  // Stops the test here if the action is not running, because destroying an idle one would not
  // exercise a plan that loses its current step.
  ASSERT_EQ(first.Starts, 1);
  scene.Destroy(first);
  Frames(1);  // the dead action is noticed and the plan is dropped
  EXPECT_FALSE(agent.HasPlan());
  // Dropping the plan and replacing it take separate frames. The dead action has left the list by
  // now, so the dearer backup is the only choice.
  Frames(1);
  EXPECT_EQ(backup.Starts, 1);
  EXPECT_EQ(agent.Actions().size(), 1u);
}

TEST_F(PlannerAgentTest, ADestroyedTargetBreaksTheWalkAndVetoesTheAction) {
  State(kFlags);
  Goal({{"G", true}});
  SceneObject& target = scene.CreateObject("target");
  target.GetTransform().SetPosition({0.f, 0.f, 20.f});
  ScriptedAction& chase = Add({"chase", 1.f, {}, {{"G", true}}});
  chase.executionRangeLimit = 1.f;
  // Makes the action refuse planning once its area is gone; without it the planner could pick
  // chase again after the target's death.
  chase.NeedsArea = true;
  chase.SetExecutionAreaTransform(&target.GetTransform());
  auto& resolver = body.AddComponent<WalkingResolver>();
  resolver.Body = &body.GetTransform();
  agent.SetMotionResolver(&resolver);

  Frames(3);
  scene.Destroy(target);
  // The walk breaks without another resolver call, so the count stays at 3. The next search then
  // fails, and three frames are far shorter than the retry delay, so only one failure is logged.
  Frames(3);
  EXPECT_EQ(chase.Starts, 0);
  EXPECT_EQ(Count("no plan"), 1);
  EXPECT_EQ(resolver.Calls, 3);
}

TEST_F(PlannerAgentTest, ADestroyedResolverLeavesTheAgentWaitingSafely) {
  State(kFlags);
  Goal({{"G", true}});
  ScriptedAction& far = Add({"far", 1.f, {}, {{"G", true}}});
  far.executionRangeLimit = 1.f;
  far.SetExecutionAreaPosition({0.f, 0.f, 30.f});
  // The resolver sits on its own object so that it can be destroyed while the agent, its body and
  // the action live on.
  SceneObject& walker = scene.CreateObject("brain");
  auto& resolver = walker.AddComponent<WalkingResolver>();
  resolver.Body = &body.GetTransform();
  agent.SetMotionResolver(&resolver);
  Frames(2);
  scene.Destroy(walker);
  // Losing the resolver is not treated as a Break: the agent keeps its plan, but cannot reach the
  // area 30 metres away, so the action does not start.
  Frames(3);
  EXPECT_TRUE(agent.HasPlan());
  EXPECT_EQ(far.Starts, 0);
}

// Disabling must end the running action at once, without waiting for a frame, so that its start is
// matched by an end. The plan is dropped as well, which is why enabling again plans afresh and
// starts the action a second time.
TEST_F(PlannerAgentTest, DisablingTheAgentEndsTheRunningAction) {
  State(kFlags);
  Goal({{"G", true}});
  ScriptedAction& longOne = Add({"long", 1.f, {}, {{"G", true}}});
  longOne.FramesToRun = 100;
  Frames(2);
  agent.SetEnabled(false);
  EXPECT_EQ(longOne.Ends, 1);
  EXPECT_FALSE(agent.HasPlan());
  agent.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(longOne.Starts, 2);
}

TEST_F(PlannerAgentTest, FindsActionsBelowItsObjectAndListensThroughAPlanListener) {
  struct Listener : PlanListener {
    int Found = 0, Failed = 0, Finished = 0;
    void OnPlanFound(const WorldState&, PlanView) override { ++Found; }
    void OnPlanSearchFailed(const WorldState&) override { ++Failed; }
    void OnPlanFinished() override { ++Finished; }
  } listener;
  // The listener is declared before this handle, so it outlives the subscriptions that refer to
  // it.
  PlanSubscriptions listening = agent.AddPlanListener(listener);
  SceneObject& child = scene.CreateObject("actions", &body.GetTransform());
  State(kFlags);
  Goal({{"G", true}});
  Add({"own", 2.f, {}, {{"G", true}}});
  // The child's action costs 1 against 2 for the object's own, so choosing it proves that actions
  // lower in the hierarchy were gathered and compared.
  Add({"child", 1.f, {}, {{"G", true}}}, &child);

  Frames(1);
  EXPECT_EQ(agent.Actions().size(), 2u);
  EXPECT_EQ(Count("plan child"), 1);
  EXPECT_EQ(listener.Found, 1);
  EXPECT_EQ(listener.Finished, 1);
  // Ends the listener's subscriptions while the agent lives on; the frames that follow must leave
  // its count unchanged.
  listening.Reset();
  Frames(2);
  EXPECT_EQ(listener.Found, 1);
}

}  // namespace
}  // namespace sj
