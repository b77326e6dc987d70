#pragma once
// Test environment for the actors: the shipped resources plus the fixture
// armature "fx_actor" as search paths, the armatures the actors need loaded,
// a scripted random source, battle globals back at their defaults, and a
// small actor class whose attack frames are recorded (and, when it is a
// hero, resolved by the battle controller like a real hero's).

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "data/GameData.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "data/TextTable.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/ref.h"
#include "script/Script.h"

// An actor of any class with an armature and a full attribute block.
class TestActor : public SpriteBase {
public:
    static TestActor* make(int classId, const std::string& armatureName = "fx_actor") {
        auto* a = new TestActor();
        a->init();
        a->autorelease();
        a->pro_ = a->proData.data();
        a->setClassId(classId);
        a->setIsActivate(true);
        if (!armatureName.empty()) a->addArmature(armatureName);
        return a;
    }
    void keyAttackFrame(float multiplier, int kind) override {
        attacks.emplace_back(multiplier, kind);
        if (forwardAttacks)
            if (GameRun* run = getGameRun()) run->attCollision(this, multiplier, kind);
    }
    void hurtBy(SpriteBase* attacker, float multiplier, int kind) override {
        hurts.push_back({attacker, multiplier, kind});
    }
    using SpriteBase::hurtBy;
    bool isFrozenType() override { return canFreeze; }
    SpriteBase* getOwner() const override { return owner; }
    engine::Armature* getShadowArmature() const override { return shadow; }

    // Steps the armature by whole frames (its frame rate is 60).
    void frames(int n) {
        for (int i = 0; i < n; ++i) armature->update(1.f / 60.f);
    }

    struct Hurt {
        SpriteBase* attacker;
        float multiplier;
        int kind;
    };
    std::array<float, kProCount> proData{};
    std::vector<std::pair<float, int>> attacks;
    std::vector<Hurt> hurts;
    bool forwardAttacks = false;
    bool canFreeze = true;
    SpriteBase* owner = nullptr;
    engine::Armature* shadow = nullptr;
};

// The battle controller without a scene.
inline GameRun* makeRun() { return GameRun::create(nullptr); }

class ActorsEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("JW_SILENT_AUDIO", "1", 1);
        char tmpl[] = "/tmp/jw_actors_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = std::string(tmpl) + "/";
        const std::string src = std::string(JW_SOURCE_DIR) + "/";
        if (!std::filesystem::exists(src + "res/enemy/enemy-01/enemy-01.ExportJson"))
            GTEST_SKIP() << "no generated content in res/";
        ReadData::destroyInstance();
        texttable::clearCache();
        engine::FileSystem::instance().setDefaultPath(src);
        engine::FileSystem::instance().setSearchPaths({"res", "resui", "tests/actors_base/fixtures"});
        engine::FileSystem::instance().setWritablePath(dir_);
        engine::KeyValueStore::instance().load(dir_ + "settings.json");
        engine::Director::instance().reset();
        auto& lib = engine::ArmatureLibrary::instance();
        for (const char* base : {"actor/actor", "enemy/enemy-01/enemy-01", "hero/wukong/wukong",
                                 "arm/d3ice/d3ice", "arm/dajitxanimation/dajitxanimation",
                                 "arm/screenanimation/screenanimation", "arm/shuziAnimation/shuziAnimation"})
            ASSERT_TRUE(lib.loadResources(base)) << base;
        GlobalsData::resetToDefaults();
        resetBattleGlobals();
        Script::setInScriptRunning(false);
        useRandom({});
    }
    void TearDown() override {
        gamerandom::setSourceForTesting({});
        engine::AutoreleasePool::instance().drain();
        GameData::destroyInstance();
        engine::Director::instance().reset();
        engine::FileSystem::instance().setWritablePath("");
        std::filesystem::remove_all(dir_);
    }

    static void resetBattleGlobals() {
        GameRun::_blankscreenframesum = 0;
        GameScene::_isWin = false;
        GameScene::_isFail = false;
        GameScene::_zhanCount = 0;
        GameScene::_shanghaiCount = 0;
        GameScene::_MaxLianJi = 0;
        GameScene::_endlessWaveCount = 0;
        GameScene::limitRect = engine::Rect();
    }

    // The random source returns these numbers in turn, then `fill` forever.
    void useRandom(std::vector<long> seq, long fill = 99) {
        auto q = std::make_shared<std::deque<long>>(seq.begin(), seq.end());
        gamerandom::setSourceForTesting([q, fill] {
            if (q->empty()) return fill;
            long v = q->front();
            q->pop_front();
            return v;
        });
    }

    std::string dir_;
};
