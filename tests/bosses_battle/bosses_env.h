#pragma once
// Test environment for the skill effect actors and the boss: the fixture
// armatures "fx_caster" (a caster with two "s1" movements and one "s2") and
// "BOSS-1" (the nine boss movements plus "s1" twice, "s2" and "s3"), the
// shipped data tables, a scripted random source and the battle globals back
// at their defaults.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "battle/SpriteBoss.h"
#include "battle/SpriteBossSkill.h"
#include "battle/SpriteHeroSkill.h"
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
#include "map/ObjItem.h"
#include "script/Script.h"

// A fighting actor that only records the blows it takes. Class 0 makes it a
// hero for the attack test, class 4 a boss-like target.
class Dummy : public SpriteBase {
public:
    static Dummy* make(int classId, const std::string& armatureName = "") {
        auto* d = new Dummy();
        d->init();
        d->autorelease();
        d->pro_ = d->proData.data();
        d->setClassId(classId);
        d->setIsActivate(true);
        if (!armatureName.empty()) d->addArmature(armatureName);
        return d;
    }
    void hurtBy(SpriteBase* attacker, float multiplier, int kind) override {
        hurts.push_back({attacker, multiplier, kind});
    }
    using SpriteBase::hurtBy;
    struct Hurt {
        SpriteBase* attacker;
        float multiplier;
        int kind;
    };
    std::array<float, kProCount> proData{};
    std::vector<Hurt> hurts;
};

class BossesEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("JW_SILENT_AUDIO", "1", 1);
        char tmpl[] = "/tmp/jw_bosses_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = std::string(tmpl) + "/";
        const std::string src = std::string(JW_SOURCE_DIR) + "/";
        ReadData::destroyInstance();
        texttable::clearCache();
        engine::FileSystem::instance().setDefaultPath(src);
        engine::FileSystem::instance().setSearchPaths({"tests/bosses_battle/fixtures", "res", "resui"});
        engine::FileSystem::instance().setWritablePath(dir_);
        engine::KeyValueStore::instance().load(dir_ + "settings.json");
        engine::Director::instance().reset();
        auto& lib = engine::ArmatureLibrary::instance();
        ASSERT_TRUE(lib.loadResources("bossfx/fx_caster"));
        ASSERT_TRUE(lib.loadResources("bossfx/BOSS-1"));
        // The appearance flash and the ice of the shipped art, when it is there.
        for (const char* base : {"arm/dajitxanimation/dajitxanimation", "arm/d3ice/d3ice"})
            if (engine::ArmatureLibrary::findResources(base).found()) lib.loadResources(base);
        if (!ReadData::getInstance()->getPerson(2, 0))
            GTEST_SKIP() << "no boss rows in res/data/PersonData.json";
        GlobalsData::resetToDefaults();
        GameRun::_blankscreenframesum = 0;
        GameScene::_isWin = false;
        GameScene::_isFail = false;
        GameScene::_shanghaiCount = 0;
        GameScene::limitRect = engine::Rect(0.f, 0.f, 5000.f, 720.f);
        Script::setInScriptRunning(false);
        useRandom(std::vector<long>{});
    }
    void TearDown() override {
        gamerandom::setSourceForTesting({});
        engine::AutoreleasePool::instance().drain();
        GameData::destroyInstance();
        engine::Director::instance().reset();
        engine::FileSystem::instance().setWritablePath("");
        std::filesystem::remove_all(dir_);
    }

    // The random source returns these numbers in turn, then `fill` forever.
    void useRandom(std::vector<long> seq, long fill = 0) {
        auto q = std::make_shared<std::deque<long>>(seq.begin(), seq.end());
        gamerandom::setSourceForTesting([q, fill] {
            if (q->empty()) return fill;
            long v = q->front();
            q->pop_front();
            return v;
        });
    }
    void useRandomSource(std::function<long()> source) { gamerandom::setSourceForTesting(std::move(source)); }

    // Steps an armature by whole frames of its 60 Hz timeline.
    static void frames(engine::Armature* arm, int n) {
        for (int i = 0; i < n; ++i) arm->update(1.f / 60.f);
    }

    std::string dir_;
};
