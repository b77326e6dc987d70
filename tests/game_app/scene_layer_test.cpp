// The scene and layer bases: the back key, more games, script scanning,
// tutorial presses, opacity, layout names and the clipping helpers.

#include <gtest/gtest.h>

#include "app/Create.h"
#include "app/LayerBase.h"
#include "app/SceneBase.h"
#include "data/UIAction.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/clipping_node.h"
#include "engine/render/draw_node.h"
#include "engine/ui/widget.h"
#include "recording_bridge.h"
#include "script/Script.h"

using engine::KeyCode;
using TouchType = engine::ui::TouchEventType;

namespace {

// Notes which layers arrive through each of the two script hooks, so a test can tell a scan
// request from a view notice. The lists hold plain pointers without a reference and serve for
// comparison only.
class ProbeScene : public SceneBase {
public:
    static ProbeScene* create() { return createWithInit<ProbeScene>(); }
    bool scanScript(LayerBase* layer) override {
        scanned.push_back(layer);
        return true;
    }
    void setScriptLayerView(LayerBase* layer) override { viewed.push_back(layer); }
    std::vector<LayerBase*> scanned, viewed;
};

class ProbeLayer : public LayerBase {
public:
    static ProbeLayer* create() { return createWithInit<ProbeLayer>(); }
};

class SceneLayerTest : public ::testing::Test {
protected:
    // The director and the two script flags are shared by the whole process, so they are put back
    // both before and after each test; a test that stops early with a script still marked as
    // running cannot disturb the next one.
    void SetUp() override {
        engine::Director::instance().reset();
        Script::setInScriptRunning(false);
        ScriptTeach::_isBtnTouch = false;
    }
    void TearDown() override {
        engine::Director::instance().reset();
        // Nodes made by create() leave a reference in the autorelease pool. Draining it here frees
        // those that no parent or RefPtr kept, instead of letting them live on into the next test.
        engine::AutoreleasePool::instance().drain();
        Script::setInScriptRunning(false);
        ScriptTeach::_isBtnTouch = false;
    }
    ProbeScene* runScene() {
        auto* scene = ProbeScene::create();
        engine::Director::instance().runWithScene(scene);
        return scene;
    }
    // Runs one frame of 0.02 s. Tests that post a key event call this before they look at what the
    // host received.
    void step() { engine::Director::instance().mainLoopStep(0.02f); }
    // As a member of the fixture this is built before SetUp and destroyed after TearDown, so the
    // recording bridge stays installed through both director resets.
    ScopedRecordingBridge host;
};

TEST_F(SceneLayerTest, ReleasingAnyKeyAsksForAnAdThenTheExitDialog) {
    runScene();
    auto& events = engine::Director::instance().getEventDispatcher();
    events.postKeyPressed(KeyCode::Back);
    step();
    EXPECT_TRUE(host.bridge->calls.empty()) << "pressing alone must not call the host";

    events.postKeyReleased(KeyCode::Back);
    step();
    EXPECT_EQ(host.bridge->calls, (std::vector<std::string>{"openAD(1)", "callGameExit()"}));

    // The key code is not looked at.
    host.bridge->calls.clear();
    events.postKeyReleased(KeyCode::A);
    step();
    EXPECT_EQ(host.bridge->calls, (std::vector<std::string>{"openAD(1)", "callGameExit()"}));
}

TEST_F(SceneLayerTest, AdRequestLogsWhetherTheHostHadTheMethod) {
    runScene();
    std::vector<std::string> lines;
    // The sink writes into the local vector, so the old sink is put back before the ASSERT below,
    // which can leave the test early and would otherwise keep a sink pointing at a dead vector.
    auto old = engine::setLogSink([&](engine::LogLevel, const std::string& t) { lines.push_back(t); });
    host.bridge->hasMethods = false;
    engine::Director::instance().getEventDispatcher().dispatchKeyReleased(KeyCode::Back);
    host.bridge->hasMethods = true;
    engine::Director::instance().getEventDispatcher().dispatchKeyReleased(KeyCode::Back);
    engine::setLogSink(old);
    ASSERT_GE(lines.size(), 2u);
    // Only the presence of both lines is checked, one dispatch having run with the host method
    // missing and one with it there. Other log lines may stand between them, and the test does not
    // say which line belongs to which case.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "show ad"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "start show ad"), lines.end());
}

TEST_F(SceneLayerTest, MoreGamesOpensOnTouchEndedOnly) {
    auto* scene = runScene();
    for (TouchType t : {TouchType::Began, TouchType::Moved, TouchType::Cancelled})
        scene->doMoreGame(nullptr, t);
    EXPECT_TRUE(host.bridge->calls.empty());
    scene->doMoreGame(nullptr, TouchType::Ended);
    EXPECT_EQ(host.bridge->calls, (std::vector<std::string>{"showMoreGame()"}));
}

TEST_F(SceneLayerTest, HostCallsOffTheMainThreadAreRefused) {
    // The test's own thread becomes the bound one, so the call from the second thread is refused:
    // it answers false and never reaches the recording bridge. The binding is removed again below,
    // so it does not outlast the test.
    HostBridge::bindMainThread();
    bool result = true;
    std::thread other([&] { result = HostBridge::get().showMoreGame(); });
    // Joining first makes it sound to read result here. It started as true, so a false can only
    // have come from the refused call.
    other.join();
    HostBridge::unbindMainThread();
    EXPECT_FALSE(result);
    EXPECT_TRUE(host.bridge->calls.empty());
}

TEST_F(SceneLayerTest, SceneFlagsAndPageButtons) {
    auto* scene = runScene();
    EXPECT_TRUE(scene->getIsShowAllUI());
    EXPECT_FALSE(scene->getIsShowHideUI());
    EXPECT_TRUE(scene->getIsShowUI());
    EXPECT_FALSE(scene->getPause());
    EXPECT_EQ(scene->getLayerScript(), nullptr);
    // The return value tells whether a screen animation is running, and the flag is changed only
    // when none is. With no action counted, true is stored; with one counted, the later call with
    // false answers true and the flag keeps its value.
    EXPECT_FALSE(scene->setAllPageBtn(true)) << "no screen animation runs";
    EXPECT_TRUE(scene->getIsShowHideUI());
    UIAction::addActionCount(1);
    EXPECT_TRUE(scene->setAllPageBtn(false)) << "a screen animation runs";
    EXPECT_TRUE(scene->getIsShowHideUI()) << "left as it was while animating";
    // The action count is static and would make later tests believe that an animation is still
    // running.
    UIAction::setActionCountZero();
}

// changOpacity: only 0..255 reach the layout root.
TEST_F(SceneLayerTest, ChangOpacityKeepsOutOfRangeValuesAway) {
    auto* layer = ProbeLayer::create();
    layer->changOpacity(10);  // no root: nothing happens, nothing breaks
    auto* root = engine::Node::create();
    layer->addChild(root);
    layer->setRootNode(root);
    struct Case {
        int value;
        int expected;
    };
    // The cases run in order on one root, so a refused value shows as the previous opacity staying
    // in place. 256, -1 and 1000 leave the 200 set here, while -255 leaves the 255 stored by the
    // case just before it.
    root->setOpacity(200);
    for (Case c :
         {Case{256, 200}, Case{-1, 200}, Case{1000, 200}, Case{0, 0}, Case{255, 255}, Case{-255, 255}}) {
        layer->changOpacity(c.value);
        EXPECT_EQ(root->getOpacity(), c.expected) << "changOpacity(" << c.value << ")";
    }
    layer->changOpacity(0);
    EXPECT_EQ(root->getDisplayedOpacity(), 0);
}

TEST_F(SceneLayerTest, UserExtensionDataComesFromTheLayoutRoot) {
    auto* layer = ProbeLayer::create();
    EXPECT_EQ(layer->getUserExtensionData(), "");
    auto* root = engine::ui::Widget::create();
    root->setCustomProperty("uiequip");
    layer->setRootNode(root);
    EXPECT_EQ(layer->getUserExtensionData(), "uiequip");
    // A plain node is a valid root but carries no custom property, so the answer falls back to the
    // same empty text as with no root at all.
    layer->setRootNode(engine::Node::create());  // not a layout widget
    EXPECT_EQ(layer->getUserExtensionData(), "");
}

TEST_F(SceneLayerTest, ScanScriptWithoutARunningScriptAsksTheScene) {
    auto* scene = runScene();
    auto* layer = ProbeLayer::create();
    scene->addChild(layer);
    // The probe scene's hook answers true, and so does logicUpdate, which means that the layer's
    // own scanScript gave the opposite of the scene's answer.
    EXPECT_TRUE(layer->logicUpdate(0.02f)) << "logicUpdate is the negation of scanScript";
    EXPECT_EQ(scene->scanned, std::vector<LayerBase*>{layer});

    scene->scanned.clear();
    // Both reasons for skipping, animating and hidden, are tried one at a time. Each makes
    // scanScript answer true without the scene being asked, so scanned stays empty.
    layer->setIsActionIng(true);
    EXPECT_TRUE(layer->scanScript()) << "an animating layer is not scanned";
    layer->setIsActionIng(false);
    layer->setVisible(false);
    EXPECT_TRUE(layer->scanScript()) << "a hidden layer is not scanned";
    EXPECT_TRUE(scene->scanned.empty());
    EXPECT_TRUE(scene->viewed.empty());
}

TEST_F(SceneLayerTest, ScanScriptWhileAScriptRunsTellsTheScenesAbove) {
    auto* scene = runScene();
    auto* holder = engine::Node::create();
    auto* inner = engine::Node::create();
    auto* layer = ProbeLayer::create();
    scene->addChild(holder);
    holder->addChild(inner);
    inner->addChild(layer);  // the scene is the great-grandparent
    // With a script running, the layer goes to setScriptLayerView instead of the scene's
    // scanScript. Counting up from the layer, inner is the first level, holder the second and the
    // scene the third, which is still reached.
    Script::setInScriptRunning(true);
    EXPECT_TRUE(layer->scanScript());
    EXPECT_EQ(scene->viewed, std::vector<LayerBase*>{layer});
    EXPECT_TRUE(scene->scanned.empty());

    // A fourth level up is out of reach.
    scene->viewed.clear();
    // The ancestors of this layer are level4, layer, inner, holder and then the scene, so the
    // search upwards stops before it gets to the scene and nothing is recorded.
    auto* deeper = ProbeLayer::create();
    auto* level4 = engine::Node::create();
    layer->addChild(level4);
    level4->addChild(deeper);
    deeper->scanScript();
    EXPECT_TRUE(scene->viewed.empty());
}

TEST_F(SceneLayerTest, ButtonPressesDuringTutorialsAndScripts) {
    auto* scene = runScene();
    auto* script = createWithInit<Script>();
    auto* teach = createWithInit<ScriptTeach>();
    scene->addChild(script);
    script->addChild(teach);
    // Adding the nodes as children is not enough: the scene must be told of its script, and the
    // script of its tutorial step, which in turn knows the awaited button. The layer under test
    // gets none of these directly, only a place in the scene.
    scene->setLayerScript(script);
    script->setScriptTeach(teach);
    auto* layer = ProbeLayer::create();
    scene->addChild(layer);
    auto* button = engine::ui::Widget::create();
    auto* other = engine::ui::Widget::create();
    teach->setExpectedButton(button);

    // A true answer means that the button handler must drop the press. Without a script the press
    // passes; with a script and _isBtnTouch false even the expected button is held; with
    // _isBtnTouch true only the expected button passes.
    EXPECT_FALSE(layer->isScriptTeach(button, TouchType::Ended)) << "no script: the handler acts";
    Script::setInScriptRunning(true);
    EXPECT_TRUE(layer->isScriptTeach(button, TouchType::Ended)) << "a script holds the input";

    ScriptTeach::_isBtnTouch = true;
    EXPECT_TRUE(layer->isScriptTeach(other, TouchType::Ended)) << "not the button the step waits for";
    // A refused press leaves no trace. Only the press that goes through is stored, with its node
    // and touch type.
    EXPECT_EQ(layer->getScriptTouchNode(), nullptr);
    EXPECT_FALSE(layer->isScriptTeach(button, TouchType::Ended)) << "the awaited press goes through";
    EXPECT_EQ(layer->getScriptTouchNode(), button);
    EXPECT_EQ(layer->getScriptTouchType(), TouchType::Ended);
}

TEST_F(SceneLayerTest, RegisteredLayerSwallowsTouches) {
    auto* scene = runScene();
    auto* below = ProbeLayer::create();
    auto* above = ProbeLayer::create();
    scene->addChild(below, 0);
    scene->addChild(above, 1);
    below->registerTouch();
    above->registerTouch();
    ASSERT_NE(above->getTouchListener(), nullptr);
    EXPECT_TRUE(above->getTouchListener()->isSwallowTouches());
    auto order = engine::Director::instance().getEventDispatcher().sceneGraphOrder();
    // The list runs from front to back, so the layer with z order 1 comes before the one with 0
    // and is the first to be offered a touch.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], above);
}

TEST_F(SceneLayerTest, ClippingNodeWrapsAPageAtTheScreenCentre) {
    auto* page = ProbeLayer::create();
    page->setContentSize({800, 500});
    page->setPosition(33, 44);
    // The page's own position (33, 44) is given up: the clipping node goes to the screen centre
    // with its anchor in the middle, and the page sits at the node's origin. The clip rectangle
    // takes the page's content size.
    auto* clip = page->commandClippingNode(page);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getContentSize(), engine::Size(800, 500));
    EXPECT_EQ(clip->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(clip->getPosition(), engine::Vec2(640, 360));
    EXPECT_EQ(clip->getChildByTag(LayerBase::kClippedContentTag), page);
    EXPECT_EQ(page->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(page->getLocalZOrder(), 0);
    EXPECT_EQ(clip->getClipRectInNodeSpace(), engine::Rect(0, 0, 800, 500));
}

TEST_F(SceneLayerTest, ClippingNode2TakesTheNodesPlaceInItsParent) {
    auto* layer = ProbeLayer::create();
    auto* parent = engine::Node::create();
    auto* panel = engine::Node::create();
    panel->setContentSize({300, 200});
    panel->setAnchorPoint({0.5f, 0});
    panel->setPosition(100, 50);
    parent->addChild(panel, 7, 42);
    // The clipping node inherits the panel's parent, tag 42, z order 7, position and anchor. The
    // panel moves inside it under a new tag and z order, so code that looks up tag 42 in the
    // parent gets the clipping node from now on.
    auto* clip = layer->commandClippingNode2(panel, {250, 150});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getParent(), parent);
    EXPECT_EQ(parent->getChildByTag(42), clip);
    EXPECT_EQ(clip->getLocalZOrder(), 7);
    EXPECT_EQ(clip->getPosition(), engine::Vec2(100, 50));
    EXPECT_EQ(clip->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(panel->getParent(), clip);
    EXPECT_EQ(panel->getTag(), LayerBase::kClippedContentTag);
    EXPECT_EQ(panel->getLocalZOrder(), 20);
    EXPECT_FALSE(clip->isInverted());
    // The visible area is the size passed in, 250 by 150, and not the panel's own 300 by 200.
    EXPECT_EQ(clip->getClipRectInNodeSpace(), engine::Rect(0, 0, 250, 150));

    // The same for a child found by tag, placed at half its size.
    auto* holder = engine::Node::create();
    auto* child = engine::Node::create();
    child->setContentSize({60, 40});
    holder->addChild(child, 3, 9);
    auto* clip2 = layer->ClippingAllPlane(holder, 9);
    ASSERT_NE(clip2, nullptr);
    EXPECT_EQ(holder->getChildByTag(9), clip2);
    // Half of 60 by 40 is (30, 20). Tag 9 now names the clipping node, and a tag that no child has
    // gives nullptr.
    EXPECT_EQ(child->getPosition(), engine::Vec2(30, 20));
    EXPECT_EQ(layer->ClippingAllPlane(holder, 12345), nullptr);
}

TEST_F(SceneLayerTest, ClippingRangeKeepsAStrip) {
    auto* layer = ProbeLayer::create();
    auto* panel = engine::Node::create();
    panel->setContentSize({400, 100});
    auto* clip = layer->commandClippingNode2(panel, {400, 100});
    struct Case {
        int type;
        engine::Rect expected;
    };
    // Type 1 keeps 150 units from the left edge. Type 2 keeps them at the right, so the strip
    // starts at 400 - 150 = 250. Types 0 and 7 show the full panel. The same node goes through
    // every case, so each call must set the rectangle afresh and not narrow the previous one.
    for (Case c : {Case{1, {0, 0, 150, 100}}, Case{2, {250, 0, 150, 100}}, Case{0, {0, 0, 400, 100}},
                   Case{7, {0, 0, 400, 100}}}) {
        layer->commandClippingRange(clip, c.type, 0, 150.f, {12, 34});
        EXPECT_EQ(clip->getClipRectInNodeSpace(), c.expected) << "type " << c.type;
        EXPECT_EQ(clip->getPosition(), engine::Vec2(12, 34));
    }
    layer->commandClippingRange(nullptr, 1, 0, 10.f, {});  // no clipping node: nothing
}

TEST_F(SceneLayerTest, ReleaseUIDetachesTheWholeLayout) {
    engine::RefPtr<engine::Node> root(engine::Node::create());
    engine::RefPtr<engine::Node> a(engine::Node::create());
    engine::RefPtr<engine::Node> b(engine::Node::create());
    root->addChild(a.get());
    a->addChild(b.get());
    // Until the pool is drained it holds a reference of its own to each node. Afterwards b is held
    // by its RefPtr and by its parent a, which makes exactly 2.
    engine::AutoreleasePool::instance().drain();
    ASSERT_EQ(b->getReferenceCount(), 2u);
    // The detaching goes down the whole tree: b also leaves a, not just a the root. The three
    // RefPtrs keep the nodes alive so that they can still be examined. A null root is accepted, as
    // the last call shows.
    LayerBase::releaseUI(root.get());
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getReferenceCount(), 1u) << "only our own reference is left";
    LayerBase::releaseUI(nullptr);
}

}  // namespace
