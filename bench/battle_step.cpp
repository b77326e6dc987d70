// One battle step without drawing: 20 enemies of a released wave in mixed
// states (thinking, running, attacking, staggering, juggled, knocked down)
// and two heroes whose attack movements keep hitting them through the real
// armatures, contours, attack collision, damage, sparks and effects. Reports
// microseconds per frame and the share of the 20 ms frame budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "battle/SpriteEnemy.h"
#include "battle/SpriteField.h"
#include "battle/SpriteWave.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/ref.h"
#include "map/ObjItem.h"

namespace {

constexpr float kDt = 0.02f;

// A hero stand-in: the real hero armature chaining its attacks.
class BenchHero : public SpriteBase {
public:
    static BenchHero* make(float x, int dir) {
        auto* h = new BenchHero();
        h->init();
        h->autorelease();
        h->pro_ = h->data.data();
        h->pro_[kProAtt] = 10.f;
        h->pro_[kProBaoJiRate] = 0.1f;
        h->setClassId(kClassHero);
        h->setIsActivate(true);
        h->setPosition(x, kGroundY);
        h->setDir(dir);
        h->addArmature("wukong");
        h->setState(6);
        h->playState(6);
        return h;
    }
    void keyAttackFrame(float multiplier, int kind) override {
        if (GameRun* run = getGameRun()) run->attCollision(this, multiplier, kind);
    }
    bool logicUpdate(float dt) override {
        SpriteBase::logicUpdate(dt);
        if (isActionOver()) {
            // attack1..attack6, then again; stay in place.
            const int next = CurState >= 11 ? 6 : CurState + 1;
            setState(next);
            playState(next);
            setPositionX(home);
        }
        keyMoveFrame();
        return true;
    }
    std::array<float, kProCount> data{};
    float home = 0.f;
};

struct Battle {
    engine::RefPtr<GameRun> run;
    engine::RefPtr<SpriteField> field;
    SpriteWave* wave = nullptr;
    std::vector<BenchHero*> heroes;

    bool build() {
        engine::FileSystem::instance().setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
        engine::FileSystem::instance().setSearchPaths({"res", "resui"});
        auto& lib = engine::ArmatureLibrary::instance();
        for (const char* base : {"enemy/enemy-01/enemy-01", "hero/wukong/wukong", "arm/d3ice/d3ice",
                                 "arm/dajitxanimation/dajitxanimation"})
            if (!lib.loadResources(base)) return false;
        gamerandom::seed(20261230);
        run = engine::RefPtr<GameRun>(GameRun::create(nullptr));
        if (!run) return false;
        ObjItem* f = ObjItem::create();
        f->setClassId(SpriteBase::kClassField);
        f->setPWidth(4000.f);
        f->setPHeight(720.f);
        field = engine::RefPtr<SpriteField>(SpriteField::create(run.get(), f));
        ObjItem* w = ObjItem::create();
        w->setClassId(SpriteBase::kClassWave);
        w->setPX(900.f);
        w->setType(1);
        w->setActivation(100000.f);
        w->setId0(0);
        w->setNum0(20);
        w->setId1(-1);
        w->setId2(-1);
        w->setScriptType(-1);
        w->setScriptId(-1);
        field->createWave(w);
        field->doNextWave();
        wave = field->getCurWave();
        if (!wave) return false;
        run->setCurField(field.get());
        wave->setIsActivate(true);
        wave->createEquip();
        if (wave->getEnemies().size() != 20) return false;
        for (int i = 0; i < 2; ++i) {
            BenchHero* h = BenchHero::make(i == 0 ? 700.f : 1100.f, i == 0 ? 1 : -1);
            h->home = h->getPositionX();
            run->addHero(h, i == 0);
            heroes.push_back(h);
        }
        run->makeHurtEffe();
        // Release everyone, then spread them over the states a fight shows.
        int i = 0;
        for (SpriteBase* b : wave->getEnemies()) {
            auto* e = static_cast<SpriteEnemy*>(b);
            wave->setOutEnemyCount(1.f);
            e->logicUpdate(kDt);
            e->getPro()[SpriteBase::kProMaxHP] = e->getPro()[SpriteBase::kProHP] = 1e9f;
            e->setPositionX(700.f + float(i) * 20.f);
            static const int states[] = {SpriteEnemy::kStand,   SpriteEnemy::kRun,     SpriteEnemy::kAttack1,
                                         SpriteEnemy::kHurt1,   SpriteEnemy::kAirHurt, SpriteEnemy::kEndHurt,
                                         SpriteEnemy::kAttack3, SpriteEnemy::kAirDown};
            const int s = states[i % 8];
            if (s == SpriteEnemy::kEndHurt || s == SpriteEnemy::kAirDown) e->setPositionY(300.f);
            e->setIsFindHero(i % 3 != 0);
            e->setState(s);
            ++i;
        }
        return true;
    }

    void step() {
        for (BenchHero* h : heroes) h->logicUpdate(kDt);
        for (SpriteBase* o : run->getHurtEffeVector()) o->logicUpdate(kDt);
        wave->logicUpdate(kDt);
        // The armatures, as the director's frame hook steps them.
        for (BenchHero* h : heroes) h->getArmature()->update(kDt);
        for (SpriteBase* e : wave->getEnemies())
            if (e->getArmature()) e->getArmature()->update(kDt);
        for (SpriteBase* o : run->getHurtEffeVector())
            if (o->isVisible() && o->getArmature()) o->getArmature()->update(kDt);
        run->judBlankScreenHideShow();
    }
};

void BM_BattleStep(benchmark::State& state) {
    Battle battle;
    if (!battle.build()) {
        state.SkipWithError("battle content missing (res/ not generated?)");
        return;
    }
    for (int i = 0; i < 50; ++i) battle.step();  // into the fight
    const int damageBefore = GameScene::_shanghaiCount;
    for (auto _ : state) {
        battle.step();
        // Keep the wave full: knocked-out enemies come back to their feet.
        for (SpriteBase* e : battle.wave->getEnemies())
            if (e->getPro()[SpriteBase::kProHP] < 1e8f) e->getPro()[SpriteBase::kProHP] = 1e9f;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["us_per_frame"] = benchmark::Counter(
        double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Per cent of the 20 ms a frame has at 50 frames per second.
    state.counters["budget_pct"] = benchmark::Counter(
        double(state.iterations()) / 5000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Damage dealt per frame: shows the blows really land (attack 10 each).
    state.counters["damage_per_frame"] =
        double(GameScene::_shanghaiCount - damageBefore) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["enemies"] = double(battle.wave->getEnemies().size());
    engine::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
