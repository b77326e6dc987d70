#pragma once
// Shared set-up of the hero tests: the real resources and data tables, a
// save store in a temporary folder, a running director with an empty scene
// (armatures step only in the running tree), a battle controller in it, the
// battle statics back at their defaults and a scripted random source.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameEpheData.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "battle/SpriteHero.h"
#include "data/GameData.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "map/GameVariable.h"
#include "script/Script.h"
#include "tests/common/battle_test_env.h"

// An enemy stand-in: class id 1 with an attack value and an element.
class HeroTestEnemy : public SpriteBase {
public:
    static HeroTestEnemy* make(float att, float x = 0.f) {
        auto* e = new HeroTestEnemy();
        e->init();
        e->autorelease();
        e->pro_ = e->data_;
        e->setClassId(kClassEnemy);
        e->pro_[kProAtt] = att;
        e->pro_[kProHP] = e->pro_[kProMaxHP] = 100.f;
        e->setPosition({x, 160.f});
        return e;
    }

private:
    float data_[kProCount] = {};
};

class HeroEnvTest : public ::testing::Test {
public:
    void SetUp() override {
        setenv("JW_SILENT_AUDIO", "1", 1);
        const std::string src = std::string(JW_SOURCE_DIR) + "/";
        if (!std::filesystem::exists(src + "res/hero/wukong/wukong.ExportJson"))
            GTEST_SKIP() << "no generated content in res/";
        dir_ = testenv::makeScratchDir("jw_heroes_");
        ASSERT_FALSE(dir_.empty());
        testenv::openSourceTree(dir_, {"res", "resui"});
        ReadData::destroyInstance();
        GameData::destroyInstance();
        GameEpheData::endInstance();
        GlobalsData::resetToDefaults();
        GameVariable::getInstance()->reset();
        GameScene::_isWin = GameScene::_isFail = false;
        GameScene::_SwingCount = 0;
        GameScene::limitRect = engine::Rect();
        GameRun::_heroMoveOrder = GameRun::_heroAttOrder = 0;
        SpriteHero::bonusAttrPer = 0.f;
        Script::setInScriptRunning(false);
        for (const char* base :
             {"hero/wukong/wukong", "hero/longnv/longnv", "hero/tangseng/tangseng", "arm/d3ice/d3ice"})
            ASSERT_TRUE(engine::ArmatureLibrary::instance().loadResources(base)) << base;
        auto& director = engine::Director::instance();
        director.setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
        scene_ = engine::Scene::create();
        director.runWithScene(scene_);
        director.mainLoopStep(0.f);
        run_ = GameRun::create(nullptr);
        scene_->addChild(run_);
        useRandom({});
    }
    void TearDown() override {
        if (dir_.empty()) return;
        gamerandom::setSourceForTesting({});
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        GameEpheData::endInstance();
        GameData::destroyInstance();
        ReadData::destroyInstance();
        GlobalsData::resetToDefaults();
        SpriteHero::bonusAttrPer = 0.f;
        Script::setInScriptRunning(false);
        GameRun::_heroMoveOrder = GameRun::_heroAttOrder = 0;
        engine::FileSystem::instance().setWritablePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The random source returns these numbers in turn, then `fill` forever.
    void useRandom(std::vector<long> seq, long fill = 99) { testenv::useRandom(std::move(seq), fill); }

    // A hero in the party (without its starting equipment unless asked).
    SpriteHero* addHero(int id, float x, bool control, bool giveEq = false) {
        if (!giveEq) GameData::getInstance()->saveGiveEq(id, true);
        SpriteHero* hero = SpriteHero::create(id);
        EXPECT_NE(hero, nullptr);
        if (!hero) return nullptr;
        hero->setPosition({x, 160.f});
        hero->setIsControl(control);
        run_->addHero(hero, control);
        return hero;
    }

    // One frame as the battle runs it for the heroes: their update, then the
    // engine's frame (armatures, actions).
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::RefVector<SpriteBase> heroes = run_->getHeroVector();
            for (SpriteBase* h : heroes)
                if (h->getIsLogin()) h->logicUpdate(0.02f);
            engine::Director::instance().mainLoopStep(0.02f);
        }
    }

    // Frames until the hero is in `state` (at most `limit`); the states seen
    // (each change once) are appended to `seen` when given.
    bool runUntil(SpriteHero* hero, int state, int limit = 400, std::vector<int>* seen = nullptr) {
        int last = hero->getCurState();
        for (int i = 0; i < limit; ++i) {
            if (hero->getCurState() == state) return true;
            frame();
            if (seen && hero->getCurState() != last) seen->push_back(hero->getCurState());
            last = hero->getCurState();
        }
        return hero->getCurState() == state;
    }

    std::string dir_;
    engine::Scene* scene_ = nullptr;
    GameRun* run_ = nullptr;
};
