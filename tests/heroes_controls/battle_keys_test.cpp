// Keys in a real battle (level 0, two heroes): posted as the hosts post
// them, through the dispatcher, the joystick's key listener and the HUD's
// button handlers, to the hero.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "battle/GameEpheData.h"
#include "battle/GameRun.h"
#include "battle/Joystick.h"
#include "battle/SpriteHero.h"
#include "data/GameData.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/ref.h"
#include "hosts/common/ControlMapping.h"
#include "map/GameVariable.h"
#include "map/LayerMap.h"
#include "script/Script.h"
#include "tests/common/battle_test_env.h"

namespace {

// Builds the map and the battle scene as the game does and then steps only the director. The scene
// updates its own heroes, so no test calls logicUpdate.
class BattleKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("JW_SILENT_AUDIO", "1", 1);
        const std::string src = std::string(JW_SOURCE_DIR) + "/";
        // Skipping here leaves dir_ empty, which tells TearDown that nothing was set up.
        if (!std::filesystem::exists(src + "res/tg1")) GTEST_SKIP() << "no generated content in res/";
        dir_ = testenv::makeScratchDir("jw_heroes_keys_");
        ASSERT_FALSE(dir_.empty());
        testenv::openSourceTree(dir_, {"res", "resui"});
        GlobalsData::resetToDefaults();
        GameVariable::getInstance()->reset();
        // The tests press fixed keys such as J and K, so the bindings must be the default ones
        // whatever ran before.
        ControlKeys::instance().setDefaults();
        Script::setInScriptRunning(false);
        GameRun::_heroMoveOrder = GameRun::_heroAttOrder = 0;
        // A fixed seed makes the rolls of the battle the same on every run.
        gamerandom::seed(7);
        // Level and party are chosen before the load list, the map and the scene are built. Hero 0
        // is the first of the pair and hero 1 the second.
        GlobalsData::_curLevel = 0;
        GlobalsData::_heroIDP01 = 0;
        GlobalsData::_heroIDP02 = 1;
        GameData::getInstance()->saveIsShiWan(false);
        auto& director = engine::Director::instance();
        director.setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
        // Does the armature part of the loading scene's work at once, without running that scene;
        // entries of other types are passed over.
        for (const pathType& e : LoadingScene::buildLoadList(0))
            if (e.type == pathType::kArmature) engine::ArmatureLibrary::instance().loadResources(e.path, 4);
        GameScene::_maplayer = LayerMap::create(0, 0);
        ASSERT_NE(GameScene::_maplayer, nullptr);
        // The static pointer holds a reference of its own, so the map outlives a drain of the
        // autorelease pool. TearDown gives this reference back.
        GameScene::_maplayer->retain();
        scene_ = GameScene::createScene();
        ASSERT_NE(scene_, nullptr);
        director.runWithScene(scene_);
        // A step of zero length lets the director take up the scene without moving the battle on.
        director.mainLoopStep(0.f);
        run_ = scene_->getGameRun();
        ASSERT_NE(run_, nullptr);
        hero_ = run_->getCurHero();
        ASSERT_NE(hero_, nullptr);
    }
    void TearDown() override {
        if (dir_.empty()) return;
        Script::setInScriptRunning(false);
        // The scene goes first and the pool is drained next, so the nodes are gone before the map
        // reference is released and the data singletons are destroyed.
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        if (GameScene::_maplayer) GameScene::_maplayer->release();
        GameScene::_maplayer = nullptr;
        GameEpheData::endInstance();
        GameData::destroyInstance();
        ReadData::destroyInstance();
        GlobalsData::resetToDefaults();
        GameRun::_heroMoveOrder = GameRun::_heroAttOrder = 0;
        engine::FileSystem::instance().setWritablePath("");
        // With an error code, remove_all reports a failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoopStep(0.02f);
    }
    // Keys are only posted here, so a test has to step frames before it looks at the hero.
    void press(engine::KeyCode k) { engine::Director::instance().getEventDispatcher().postKeyPressed(k); }
    void release(engine::KeyCode k) { engine::Director::instance().getEventDispatcher().postKeyReleased(k); }

    std::string dir_;
    GameScene* scene_ = nullptr;
    GameRun* run_ = nullptr;
    SpriteHero* hero_ = nullptr;
};

TEST_F(BattleKeysTest, ArrowKeysWalkAndJAttacks) {
    const float x = hero_->getPositionX();
    press(engine::KeyCode::Right);
    // 25 frames are half a second, in which the hero has to cover more than 100 points.
    frames(25);
    EXPECT_GT(hero_->getPositionX(), x + 100.f);
    EXPECT_EQ(hero_->getDir(), 1);
    release(engine::KeyCode::Right);
    // 40 frames, or 0.8 s, leave time for the run to stop and the hero to stand before the next
    // key.
    frames(40);
    EXPECT_EQ(hero_->getCurState(), SpriteHero::kStand);
    const float stopped = hero_->getPositionX();
    press(engine::KeyCode::A);  // WASD too
    frames(10);
    EXPECT_LT(hero_->getPositionX(), stopped);
    EXPECT_EQ(hero_->getDir(), -1);
    release(engine::KeyCode::A);
    frames(40);
    press(engine::KeyCode::J);
    frames(2);
    release(engine::KeyCode::J);
    // The check accepts all six steps of the chain, from attack 1 to attack 1 plus 5, and not just
    // the first.
    EXPECT_GE(hero_->getCurState(), SpriteHero::kAttack1);
    EXPECT_LE(hero_->getCurState(), SpriteHero::kAttack1 + 5);
}

TEST_F(BattleKeysTest, BoundKeysStayWithTheBattle) {
    // A listener on the scene root hears what the scenes would hear.
    std::vector<engine::KeyCode> heard;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [&](engine::KeyCode k, engine::Event*) { heard.push_back(k); };
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                             scene_);
    press(engine::KeyCode::J);
    release(engine::KeyCode::J);
    frames(1);
    EXPECT_TRUE(heard.empty()) << "posted keys stop at the joystick";
    // The return value tells the host whether the battle took the key: true for the bound Right
    // key, false for Escape, which stays with the host.
    EXPECT_TRUE(hosts::routeControlKey(engine::KeyCode::Right, true));
    frames(10);
    EXPECT_EQ(hero_->getCurState(), SpriteHero::kRun) << "routed keys reach the joystick";
    EXPECT_TRUE(hosts::routeControlKey(engine::KeyCode::Right, false));
    EXPECT_FALSE(hosts::routeControlKey(engine::KeyCode::Escape, false));
    // Checked again because the release of Right was routed and not posted; that way must not
    // reach the scene's listener either.
    EXPECT_TRUE(heard.empty());
}

TEST_F(BattleKeysTest, ScriptHoldsTheKeysBack) {
    // Set after SetUp, which clears the flag. Both keys go down while the script runs, and neither
    // may move the hero or leave an attack order behind.
    Script::setInScriptRunning(true);
    const float x = hero_->getPositionX();
    press(engine::KeyCode::Right);
    press(engine::KeyCode::J);
    frames(10);
    EXPECT_FLOAT_EQ(hero_->getPositionX(), x);
    EXPECT_EQ(hero_->getCurState(), SpriteHero::kStand);
    EXPECT_EQ(GameRun::_heroAttOrder, 0);
}

TEST_F(BattleKeysTest, SkillKeyWaitsForTheCooldown) {
    hero_->setSkillTimeValue(0, 3.f);
    press(engine::KeyCode::K);
    frames(2);
    release(engine::KeyCode::K);
    EXPECT_EQ(hero_->getCurState(), SpriteHero::kStand);
    // Only the cooldown differs between the two tries. The key was released in between, so the
    // second K is a fresh press and must start skill 0.
    hero_->setSkillTimeValue(0, 0.f);
    press(engine::KeyCode::K);
    frames(2);
    release(engine::KeyCode::K);
    EXPECT_EQ(hero_->getCurState(), SpriteHero::kSkillShow);
    EXPECT_EQ(hero_->getSkillIndex(), 0);
}

}  // namespace
