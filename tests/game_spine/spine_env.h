#pragma once
// Shared set-up of the battle spine tests: the real resource folders, a
// running director with an empty scene (actions and armatures step only in
// the running tree), the battle statics reset, log lines captured, and a
// stand-in hero: a plain actor with class id 0 wearing a real hero armature,
// so its contact rectangle is the one the fields see.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "data/GameData.h"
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
#include "map/ObjItem.h"
#include "tests/common/battle_test_env.h"

// Stands in for a hero: class id 0, on stage, an armature with body boxes.
class FixtureHero : public SpriteBase {
public:
    static FixtureHero* create(float x) {
        auto* hero = new FixtureHero();
        hero->init();
        hero->autorelease();
        hero->setClassId(kClassHero);
        hero->pro_ = hero->proData_;
        hero->pro_[kProHP] = hero->pro_[kProMaxHP] = 100.f;
        hero->addArmature("wukong");
        if (hero->getArmature()) hero->getArmature()->play(0);
        hero->setPosition({x, 160.f});
        return hero;
    }
    int updates = 0;
    bool logicUpdate(float dt) override {
        ++updates;
        return SpriteBase::logicUpdate(dt);
    }

private:
    float proData_[kProCount] = {};
};

// Any actor with a class id, counting its updates.
class FixtureActor : public SpriteBase {
public:
    static FixtureActor* create(int classId) {
        auto* a = new FixtureActor();
        a->init();
        a->autorelease();
        a->setClassId(classId);
        a->pro_ = a->proData_;
        return a;
    }
    int updates = 0;
    bool logicUpdate(float dt) override {
        ++updates;
        return SpriteBase::logicUpdate(dt);
    }

private:
    float proData_[kProCount] = {};
};

inline ObjItem* makeRecord(int classId, float x, float y, float w, float h, int type) {
    ObjItem* r = ObjItem::create();
    r->setClassId(classId);
    r->setPX(x);
    r->setPY(y);
    r->setPWidth(w);
    r->setPHeight(h);
    r->setType(type);
    r->setScriptType(-1);
    r->setScriptId(-1);
    return r;
}

// A wave record of no enemies: it finishes on its first frame as current
// wave once activated.
inline ObjItem* makeEmptyWave(int fieldId, int waveType, float x, float activation) {
    ObjItem* r = makeRecord(3, x, 160, 200, 200, waveType);
    r->setFieldId(fieldId);
    r->setActivation(activation);
    r->setId0(-1);
    r->setId1(-1);
    r->setId2(-1);
    return r;
}

class SpineEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testenv::makeScratchDir("jw_spine_");
        ASSERT_FALSE(dir_.empty());
        testenv::openSourceTree(dir_, {"res", "resui"});
        GlobalsData::resetToDefaults();
        GameVariable::getInstance()->reset();
        GameScene::_isWin = GameScene::_isFail = false;
        GameScene::_sumWaveNum = GameScene::_activateWaveCount = 0;
        oldSink_ = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Error) errors_.push_back(text);
        });
        engine::ArmatureLibrary::instance().loadResources("hero/wukong/wukong");
        auto& director = engine::Director::instance();
        director.setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
        scene_ = engine::Scene::create();
        director.runWithScene(scene_);
        director.mainLoopStep(0.f);
    }
    void TearDown() override {
        engine::Director::instance().reset();
        testenv::releaseGameData();
        engine::setLogSink(oldSink_);
        GlobalsData::resetToDefaults();
        if (!dir_.empty()) testenv::closeScratchDir(dir_);
    }

    // A battle controller in the running scene, without a battle scene.
    GameRun* makeRun() {
        GameRun* run = GameRun::create(nullptr);
        scene_->addChild(run);
        return run;
    }

    // One battle frame: the controller's step, the engine's frame (actions,
    // armatures), then the camera clamp, as the battle scene orders them.
    void frame(GameRun* run, int n = 1) {
        for (int i = 0; i < n; ++i) {
            run->logicUpdate(0.02f);
            engine::Director::instance().mainLoopStep(0.02f);
            run->limitBound();
        }
    }

    std::string dir_;
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> errors_;
    engine::LogSink oldSink_;
};
