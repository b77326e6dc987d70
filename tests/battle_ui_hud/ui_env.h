#pragma once
// Shared set-up of the battle UI tests: the real resource folders, a fresh
// save store in a temporary directory, and a real battle opened the way the
// game opens one (the loading scene reads the map and loads the armatures,
// then the battle scene builds its layers), stepped frame by frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "battle/SpriteHero.h"
#include "battle_ui/BattleSummary.h"
#include "battle_ui/LayerUiData.h"
#include "data/GameData.h"
#include "data/ReadData.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "engine/ui/widget.h"
#include "map/GameVariable.h"
#include "script/Script.h"
#include "tests/common/battle_test_env.h"

// An enemy stand-in for the HUD's enemy panel: name, picture index, HP.
class UiFixtureEnemy : public SpriteBase {
public:
    static UiFixtureEnemy* create(float hp, float maxHp) {
        auto* e = new UiFixtureEnemy();
        e->init();
        e->autorelease();
        e->setClassId(kClassEnemy);
        e->pro_ = e->proData_;
        e->pro_[kProHP] = hp;
        e->pro_[kProMaxHP] = maxHp;
        e->setChName("imp");
        e->setHeadImageIndex(7);
        return e;
    }

private:
    float proData_[kProCount] = {};
};

class BattleUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testenv::makeScratchDir("jw_battle_ui_");
        ASSERT_FALSE(dir_.empty());
        testenv::openSourceTree(dir_, {"res", "resui"});
        GlobalsData::resetToDefaults();
        GameVariable::getInstance()->reset();
        Script::setInScriptRunning(false);
        SpriteHero::bonusAttrPer = 0.f;
        BattleSummary::clear();
        engine::Random::seed(11);
        auto& director = engine::Director::instance();
        director.setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        testenv::releaseGameData();
        GlobalsData::resetToDefaults();
        SpriteHero::bonusAttrPer = 0.f;
        Script::setInScriptRunning(false);
        BattleSummary::clear();
        if (!dir_.empty()) testenv::closeScratchDir(dir_);
    }

    // One frame as the host steps it: the engine's frame, then whatever
    // was asked to load arrives before the next one.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::Director::instance().mainLoopStep(0.02f);
            engine::ArmatureLibrary::instance().waitForAsync(10.0);
        }
    }
    void stepSeconds(float s) { step(int(s / 0.02f + 0.5f)); }

    // Opens a battle of `level` with the party `a` (+ `b`) and steps until
    // the battle scene runs.
    GameScene* openBattle(int level, int a, int b = -1, int difficulty = 0) {
        GlobalsData::_curLevel = level;
        GlobalsData::_curFightingType = difficulty;
        GlobalsData::_heroIDP01 = a;
        GlobalsData::_heroIDP02 = b;
        LoadingScene* loading = LoadingScene::createScene(0);
        if (!loading) return nullptr;
        engine::Director::instance().runWithScene(loading);
        for (int i = 0; i < 2000; ++i) {
            step();
            if (auto* battle = dynamic_cast<GameScene*>(engine::Director::instance().getRunningScene())) {
                battle_ = battle;
                return battle;
            }
        }
        return nullptr;
    }

    LayerUiData* hud() const { return battle_ ? battle_->getLayerUiData() : nullptr; }
    GameRun* run() const { return battle_ ? battle_->getGameRun() : nullptr; }
    SpriteHero* hero(size_t i) const {
        auto& heroes = run()->getHeroVector();
        return i < heroes.size() ? static_cast<SpriteHero*>(heroes.at(i)) : nullptr;
    }
    engine::Node* hudNode(int tag) const { return engine::ui::findNodeByTag(hud()->getRootNode(), tag); }

    // Centre of a node in world points.
    static engine::Vec2 centreOf(engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2.f, s.height / 2.f});
    }
    // A finger on a node and off again, through the dispatcher.
    static void tap(engine::Node* n, int id = 5) {
        auto& d = engine::Director::instance().getEventDispatcher();
        const engine::Vec2 p = centreOf(n);
        d.dispatchTouchBegan(id, p);
        d.dispatchTouchEnded(id, p);
    }

    std::string dir_;
    GameScene* battle_ = nullptr;
};
