/*
 * Exercises the on-screen helpers in a running scene whose clock moves only when a test steps it.
 * A test builds nodes, calls a helper, advances time through run() and reads the positions,
 * visibility, children or movement names that result. The number ticker and the count of running
 * actions are static state shared by the whole process, so the fixture resets them around each
 * test. Nodes expected to leave their parent are held by a RefPtr wherever the test still reads
 * them afterwards.
 */
#include <SDL.h>

#include "data/SpriteEquip.h"
#include "data/SpriteGoods.h"
#include "data/Tools.h"
#include "data/UIAction.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/label_atlas.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/widgets.h"
#include "game_data_env.h"

using engine::Vec2;

class UiHelpersTest : public DataEnvTest {
protected:
    void SetUp() override {
        DataEnvTest::SetUp();
        // The director is reset before the scene is made, so each test starts with a fresh scene.
        // The armatures must be loaded before a helper can build one by name.
        engine::Director::instance().reset();
        scene_ = engine::Scene::create();
        engine::Director::instance().runWithScene(scene_);
        for (const char* name : {"hitshuziAnimation", "shuziAnimation", "uianmation", "iconAnimation",
                                 "goodsAnimation", "tishiAnimation", "TX"})
            ASSERT_TRUE(Tools::loadArmature(std::string("anim/") + name)) << name;
        UIAction::setActionCountZero();
    }
    void TearDown() override {
        // The ticker keeps its sprite and labels in static members, which outlast a test, while
        // the scene showing them does not. It is therefore given a null hub before the director is
        // reset.
        Tools::initZhanLiTips(nullptr, Vec2(), "");
        engine::Director::instance().reset();
        DataEnvTest::TearDown();
    }
    void run(float seconds) {
        // Fixed steps of 0.02 s make the timing independent of the machine's speed. Rounding in
        // the float sum can add one step, so the tests leave a margin around the moments they
        // check.
        for (float t = 0; t < seconds; t += 0.02f) engine::Director::instance().mainLoopStep(0.02f);
    }
    // Gives null both when no child has the tag and when that child is not an armature.
    static engine::Armature* armAt(engine::Node* node, int tag) {
        return dynamic_cast<engine::Armature*>(node->getChildByTag(tag));
    }
    engine::Scene* scene_ = nullptr;
};

TEST_F(UiHelpersTest, FindNodeByTagSearchesDepthFirst) {
    engine::Node* root = engine::Node::create();
    engine::Node* a = engine::Node::create();
    engine::Node* a1 = engine::Node::create();
    engine::Node* b = engine::Node::create();
    root->setTag(5);
    a->setTag(1);
    a1->setTag(7);
    b->setTag(7);
    root->addChild(a);
    a->addChild(a1);
    root->addChild(b);
    // The starting node is tested too, not just its descendants.
    EXPECT_EQ(Tools::findNodeByTag(root, 5), root);
    EXPECT_EQ(Tools::findNodeByTag(root, 7), a1);  // a's subtree before b
    EXPECT_EQ(Tools::findNodeByTag(b, 7), b);
    EXPECT_EQ(Tools::findNodeByTag(root, 8), nullptr);
    EXPECT_EQ(Tools::findNodeByTag(nullptr, 5), nullptr);
    scene_->addChild(root);
}

TEST_F(UiHelpersTest, LabelAtlasesOfTheFourTypes) {
    // Type 0 hangs from its top left corner; types 1 to 3 are centred vertically on the given
    // point. Types outside 0 to 3 give null, as checked after the loop.
    struct Case {
        int type;
        Vec2 anchor;
    } cases[] = {{0, Vec2(0, 1)}, {1, Vec2(0, 0.5f)}, {2, Vec2(0, 0.5f)}, {3, Vec2(0, 0.5f)}};
    for (const auto& c : cases) {
        engine::LabelAtlas* l = Tools::createLabelAtlas(305, "", Vec2(10, 20), c.type);
        ASSERT_NE(l, nullptr) << c.type;
        EXPECT_EQ(l->getString(), "305");
        EXPECT_EQ(l->getAnchorPoint().x, c.anchor.x);
        EXPECT_EQ(l->getAnchorPoint().y, c.anchor.y);
        EXPECT_EQ(l->getPositionY(), 20.f);
    }
    EXPECT_EQ(Tools::createLabelAtlas(1, "", Vec2(), 5), nullptr);
    EXPECT_EQ(Tools::createLabelAtlas(1, "", Vec2(), -1), nullptr);
    // The prefix goes in front of the number and the minus sign is kept, so "/" and -12 give
    // "/-12".
    engine::LabelAtlas* prefixed = Tools::createLabelAtlas(-12, "/", Vec2(), 1);
    ASSERT_NE(prefixed, nullptr);
    EXPECT_EQ(prefixed->getString(), "/-12");

    engine::LabelAtlas* fading = Tools::FadeNumber(9, "", Vec2(0, 0), 0);
    ASSERT_NE(fading, nullptr);
    // The label leaves the scene during the second run, and this reference keeps it alive for the
    // getParent() check.
    engine::RefPtr<engine::LabelAtlas> keep(fading);
    scene_->addChild(fading);
    // Halfway through, the label must have risen more than 50 points and begun to fade; by 1.1 s
    // it must be gone.
    run(0.5f);
    EXPECT_GT(fading->getPositionY(), 50.f);
    EXPECT_LT(fading->getOpacity(), 255);
    run(0.6f);
    EXPECT_EQ(fading->getParent(), nullptr);  // removed itself
}

TEST_F(UiHelpersTest, LoadArmatureNeedsADescription) {
    // A failed load must also leave nothing registered under that name, so that building an
    // armature from it later gives null.
    EXPECT_FALSE(Tools::loadArmature("anim/nothing"));
    EXPECT_FALSE(engine::ArmatureLibrary::instance().hasArmature("nothing"));
    EXPECT_TRUE(engine::ArmatureLibrary::instance().hasArmature("hitshuziAnimation"));
    EXPECT_TRUE(Tools::isArmatureResource2("anim/TX.ExportJson"));
    EXPECT_FALSE(Tools::isArmatureResource2("anim/TX.csb"));
    engine::Armature* a = Tools::createArmaturePlayMov("TX", "burst");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getCurrentMovementName(), "burst");
    EXPECT_EQ(Tools::createArmaturePlayMov("nothing", "x"), nullptr);
}

TEST_F(UiHelpersTest, HitCounterReusesItsDigits) {
    engine::Node* node = engine::Node::create();
    scene_->addChild(node);
    Tools::createArmatureNumber3(node, 305);
    const char* moves[] = {"hit3", "hit0", "hit5"};
    for (int i = 0; i < 3; ++i) {
        // Digits are tagged from 29900, left to right. Each is 36 wide and the row is centred on
        // the node: three digits are 108 wide, so they start at -54, -18 and 18.
        engine::Armature* d = armAt(node, 29900 + i);
        ASSERT_NE(d, nullptr) << i;
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->getCurrentMovementName(), moves[i]);
        EXPECT_EQ(d->getPositionX(), 36.f * i - 54.f);
    }
    EXPECT_EQ(node->getContentSize().width, 108.f);
    engine::Armature* first = armAt(node, 29900);
    // Going from 305 to 7 keeps the first digit and hides the other two. The row is now 36 wide,
    // so that digit moves to -18.
    Tools::createArmatureNumber3(node, 7);
    EXPECT_EQ(armAt(node, 29900), first);  // reused, not made again
    EXPECT_EQ(first->getCurrentMovementName(), "hit7");
    EXPECT_EQ(first->getPositionX(), -18.f);
    EXPECT_FALSE(armAt(node, 29901)->isVisible());
    EXPECT_FALSE(armAt(node, 29902)->isVisible());
    EXPECT_EQ(node->getContentSize().width, 36.f);
}

TEST_F(UiHelpersTest, ComboCounterDigitsStartInTurnAndGo) {
    engine::Node* node = engine::Node::create();
    scene_->addChild(node);
    // These digits are 54 wide and tagged from 1000, so 42 spans 108 and starts at -54 and 0.
    Tools::createArmatureNumber2(node, 42);
    engine::Armature* left = armAt(node, 1000);
    engine::Armature* right = armAt(node, 1001);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->getCurrentMovementName(), "zhanji04");  // leftmost of a longer number
    EXPECT_EQ(right->getCurrentMovementName(), "");         // waits 0.05 s
    EXPECT_EQ(left->getPositionX(), -54.f);
    EXPECT_EQ(right->getPositionX(), 0.f);
    EXPECT_EQ(node->getContentSize().width, 108.f);
    // Just past the second digit's 0.05 s delay, so its movement has started.
    run(0.06f);
    EXPECT_EQ(right->getCurrentMovementName(), "zhanji2");
    run(1.0f);
    EXPECT_EQ(node->getChildrenCount(), 0u);  // each digit removed itself

    Tools::createArmatureNumber2(node, 8);
    engine::Armature* single = armAt(node, 1000);
    ASSERT_NE(single, nullptr);
    // A lone digit plays the plain movement, zhanji8, without the extra 0 used for the leading
    // digit of a longer number. One step is run before its movement is read.
    run(0.02f);
    EXPECT_EQ(single->getCurrentMovementName(), "zhanji8");
}

TEST_F(UiHelpersTest, TickerShowsQueuedChangesOneByOne) {
    engine::Node* hub = engine::Node::create();
    scene_->addChild(hub);
    Tools::initZhanLiTips(hub, Vec2(640, 400), "image/pic0.png");
    ASSERT_NE(Tools::_dispri, nullptr);
    EXPECT_FALSE(Tools::_dispri->isVisible());
    EXPECT_EQ(Tools::_dispri->getParent(), hub);
    EXPECT_EQ(Tools::_dispri->getLocalZOrder(), 21);
    EXPECT_EQ(Tools::_atlas0->getString(), "0");
    // The middle of a sprite 60 high is 30, so the two points lie at 80 and -10, one past each
    // edge.
    EXPECT_EQ(Tools::_upVec.y, 30.f + 50.f);  // sprite 120 x 60
    EXPECT_EQ(Tools::_downVec.y, 30.f - 40.f);

    Tools::updateZhanLi(0.02f);  // empty queue: nothing
    EXPECT_FALSE(Tools::_isShowZLing);
    // Queuing only stores the change; nothing is shown until updateZhanLi() runs.
    Tools::setZhanLiInVect(120, "image/pic0.png");
    Tools::setZhanLiInVect(15, "image/pic1.png");
    Tools::updateZhanLi(0.02f);
    EXPECT_TRUE(Tools::_isShowZLing);
    EXPECT_TRUE(Tools::_dispri->isVisible());
    EXPECT_EQ(Tools::_atlas0->getString(), "120");
    EXPECT_FALSE(Tools::_atlas1->isVisible());  // first of a burst: only the new number
    Tools::updateZhanLi(0.02f);                 // busy: the second waits
    // The entry on show stays in the queue until its animation ends, so the size is still 2, not
    // 1.
    EXPECT_EQ(Tools::_zhanlinumv.size(), 2u);
    // The finished entry is dropped and the focus moves to the other label. The second entry does
    // not start by itself: it waits for the next updateZhanLi(), with the sprite left visible
    // meanwhile.
    run(0.8f);
    EXPECT_FALSE(Tools::_isShowZLing);
    EXPECT_EQ(Tools::_zlfocus, 1);
    ASSERT_EQ(Tools::_zhanlinumv.size(), 1u);
    EXPECT_TRUE(Tools::_dispri->isVisible());
    Tools::updateZhanLi(0.02f);
    // The two labels take turns: the focus is 1, so the new number goes into _atlas1 while _atlas0
    // still holds the 120 from before.
    EXPECT_EQ(Tools::_atlas1->getString(), "15");
    EXPECT_TRUE(Tools::_atlas0->isVisible());  // the old number slides out
    run(0.8f);
    EXPECT_TRUE(Tools::_zhanlinumv.empty());
    // With the queue empty the sprite hides and the focus returns to 0, so the next burst starts
    // like the first.
    EXPECT_FALSE(Tools::_dispri->isVisible());
    EXPECT_EQ(Tools::_zlfocus, 0);
    Tools::setZhanLiInVect(1, "image/pic0.png");
    // Ending the ticker drops an entry that was queued but never shown.
    Tools::endZhanLiTips();
    EXPECT_TRUE(Tools::_zhanlinumv.empty());
}

TEST_F(UiHelpersTest, AroundMoveFliesEdgeChildrenAndCounts) {
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(400, 300));
    scene_->addChild(panel);
    engine::Node* edge = engine::Node::create();
    engine::Node* middle = engine::Node::create();
    engine::Node* outside = engine::Node::create();
    // One child near the left edge, one in the centre and one beyond the panel's width of 400.
    // Only the first is expected to move.
    edge->setPosition(10, 150);
    middle->setPosition(200, 150);
    outside->setPosition(500, 10);
    panel->addChild(edge);
    panel->addChild(middle);
    panel->addChild(outside);
    panel->setVisible(false);

    UIAction::aroundMove(panel, 20, true);  // D = 40, 0.2 s
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(UIAction::isActionIng());
    EXPECT_EQ(UIAction::_actionCount, 1);
    // The child is first shifted outwards by D, from 10 to 10 - 40 = -30, and then flies back to
    // its own place.
    EXPECT_EQ(edge->getPositionX(), -30.f);
    EXPECT_EQ(middle->getPositionX(), 200.f);
    EXPECT_EQ(outside->getPositionX(), 500.f);
    run(0.3f);
    EXPECT_FALSE(UIAction::isActionIng());
    EXPECT_NEAR(edge->getPositionX(), 10.f, 1e-3);

    // The outward flight runs from 10 towards the edge. When it ends the panel is hidden and the
    // child returns to 10, so a later inward flight starts from the right place.
    UIAction::aroundMove(panel, 20, false);
    run(0.1f);
    EXPECT_LT(edge->getPositionX(), 10.f);
    run(0.2f);
    EXPECT_FALSE(UIAction::isActionIng());
    EXPECT_EQ(edge->getPositionX(), 10.f);  // put back for the next time
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(UiHelpersTest, SmallAnimations) {
    engine::Node* layer = engine::Node::create();
    scene_->addChild(layer);
    // Children are read by index below, so the text tip has to be made before the image tip. Both
    // must have removed themselves after 0.8 s.
    Tools::showTips(layer, "not enough gold", Vec2(100, 100));
    Tools::showImageTips(layer, "image/pic1.png", Vec2(100, 100));
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    auto* tip = dynamic_cast<engine::ui::Text*>(layer->getChildren()[0]);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), 20);
    EXPECT_EQ(tip->getTextColor().r, 255);
    EXPECT_EQ(tip->getTextColor().g, 0);
    EXPECT_EQ(tip->getFontSize(), 36.f);
    EXPECT_EQ(layer->getChildren()[1]->getLocalZOrder(), 10);
    run(0.8f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);

    engine::Node* popup = engine::Node::create();
    scene_->addChild(popup);
    Tools::scaleSize(popup);
    // The popup is set to half size at once, grows past full size to about 1.1 and settles at 1.0.
    // The middle check has a wide tolerance because a step may fall slightly to either side of the
    // peak.
    EXPECT_EQ(popup->getScale(), 0.5f);
    run(0.2f);
    EXPECT_NEAR(popup->getScale(), 1.1f, 0.06f);
    run(0.2f);
    EXPECT_NEAR(popup->getScale(), 1.0f, 1e-4);

    engine::Node* front = engine::Node::create();
    engine::Node* back = engine::Node::create();
    back->setVisible(false);
    scene_->addChild(front);
    scene_->addChild(back);
    // The front turns away first and the back stays hidden until the front is edge-on. The swap
    // falls between 0.2 s and 0.34 s, after which the back turns from +90 down to 0.
    Tools::overturnEffeInAndOut(front, back, true);
    run(0.2f);
    EXPECT_LT(front->getRotationY(), 0.f);
    run(0.14f);
    EXPECT_FALSE(front->isVisible());
    EXPECT_TRUE(back->isVisible());
    EXPECT_GT(back->getRotationY(), 0.f);  // coming in from +90
    run(0.4f);
    EXPECT_NEAR(back->getRotationY(), 0.f, 1e-3);

    engine::Node* button = engine::Node::create();
    button->setContentSize(engine::Size(80, 40));
    scene_->addChild(button);
    Tools::installExclamation(button, true);
    // A second install must not add a second mark. The mark is found by its tag 99999 and sits at
    // half the button's width, 80 / 2 = 40.
    Tools::installExclamation(button, true);
    EXPECT_EQ(button->getChildrenCount(), 1u);
    engine::Node* mark = button->getChildByTag(99999);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPositionX(), 40.f);
    EXPECT_EQ(mark->getLocalZOrder(), 10);
    Tools::installExclamation(button, false);
    EXPECT_EQ(button->getChildByTag(99999), nullptr);

    bool called = false;
    // The effect must both run the callback and leave its parent within the second; keepFx lets
    // the parent be read after that.
    engine::Armature* fx = Tools::textcallfuncAnimEff("flash", [&] { called = true; });
    ASSERT_NE(fx, nullptr);
    engine::RefPtr<engine::Armature> keepFx(fx);
    scene_->addChild(fx);
    run(1.0f);
    EXPECT_TRUE(called);
    EXPECT_EQ(fx->getParent(), nullptr);
}

TEST_F(UiHelpersTest, GreyCopyUsesTheGameWeights) {
    engine::Sprite* s = engine::Sprite::create("image/pic0.png");  // every pixel (100, 200, 50, 128)
    ASSERT_NE(s, nullptr);
    // The weights are 0.1 for red, 0.6 for green and 0.3 for blue: 100, 200 and 50 give 10 + 120 +
    // 15 = 145. Alpha stays at 128, and the result is a new sprite.
    engine::Sprite* grey = Tools::MakeSpiteGray(s);
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, s);
    SDL_Surface* px = grey->getTexture()->copyPixels();
    ASSERT_NE(px, nullptr);
    auto* p = static_cast<uint8_t*>(px->pixels);
    EXPECT_EQ(p[0], 145);  // trunc(10 + 120 + 15)
    EXPECT_EQ(p[1], 145);
    EXPECT_EQ(p[2], 145);
    EXPECT_EQ(p[3], 128);
    // copyPixels() hands back a surface that the test has to free itself.
    SDL_FreeSurface(px);
    EXPECT_EQ(Tools::MakeSpiteGray(nullptr), nullptr);
}

TEST_F(UiHelpersTest, ItemIconsShowGradeAndPicture) {
    engine::RefPtr<SpriteEquip> e(SpriteEquip::create(ReadData::getInstance()->getEquip(101)));  // grade 3
    auto* icon = dynamic_cast<engine::Armature*>(e->getIcon());
    ASSERT_NE(icon, nullptr);
    engine::RefPtr<engine::Armature> keepIcon(icon);
    EXPECT_EQ(icon->getArmatureName(), "uianmation");
    // The frame movement is numbered one above the grade, so grade 3 plays ui-4.
    EXPECT_EQ(icon->getCurrentMovementName(), "ui-4");
    ASSERT_EQ(icon->getChildrenCount() > 0, true);
    engine::Armature* picture = nullptr;
    // The picture is the child that is itself an armature; its movement index equals the equipment
    // id, 101.
    for (engine::Node* c : icon->getChildren())
        if (auto* a = dynamic_cast<engine::Armature*>(c)) picture = a;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), 20);
    EXPECT_EQ(picture->getCurrentMovementIndex(), 101);
    EXPECT_EQ(e->getIconNode(), icon);
    EXPECT_EQ(icon->getParent(), e.get());
    // The old icon is detached when the new one is made, and keepIcon keeps it readable for the
    // next check.
    e->getIcon();  // a new icon replaces the old one
    EXPECT_EQ(icon->getParent(), nullptr);

    engine::RefPtr<SpriteGoods> g(SpriteGoods::create(ReadData::getInstance()->getGoods(3)));
    auto* gi = dynamic_cast<engine::Armature*>(g->getIcon());
    ASSERT_NE(gi, nullptr);
    EXPECT_EQ(gi->getArmatureName(), "goodsAnimation");
    EXPECT_EQ(gi->getCurrentMovementIndex(), 3);
}

TEST_F(UiHelpersTest, TextColourRules) {
    engine::ui::Text* t = Tools::createText("hello", "", 24, Vec2(5, 6));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getTextColor().b, 0);
    EXPECT_EQ(t->getTextColor().g, 255);
    EXPECT_EQ(t->getAnchorPoint().x, 0.5f);
    const engine::Color3B red(255, 0, 0), white(255, 255, 255);
    // The needed amount comes first and the owned amount second, while the text shows owned before
    // needed. With the flag false only the needed amount is written, as in "5" below.
    Tools::judgTextColor(t, 5, 3, red, white, true);
    EXPECT_EQ(t->getString(), "3/5");
    EXPECT_EQ(t->getTextColor().g, 0);  // owned 3 < needed 5: red
    Tools::judgTextColor(t, 5, 9, red, white, false);
    EXPECT_EQ(t->getString(), "5");
    EXPECT_EQ(t->getTextColor().g, 255);
    // The green channel was 255 after the previous call, so reading 0 proves that this call
    // changed the colour: 1 falls short of 2.
    Tools::judgTextColor2(t, 2, 1, red, white);
    EXPECT_EQ(t->getTextColor().g, 0);
    Tools::refshCountDownText(t, 65.7f);
    EXPECT_EQ(t->getString(), "1:05");
    scene_->addChild(t);
}
