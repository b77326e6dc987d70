// The battle controller's fighting services: who an attack frame hits,
// which enemy a hero faces, the hit-spark pool, hero damage numbers, the
// screen shake, the super-skill freeze and the blank background.

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "battle/Effe.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "battle/SpriteField.h"
#include "data/Tools.h"
#include "engine/armature/armature.h"
#include "engine/core/actions.h"
#include "engine/render/label_atlas.h"
#include "map/LayerBg.h"
#include "map/LayerFg.h"
#if __has_include("battle/SpriteHero.h")
#include "battle/SpriteHero.h"
#define JW_HAVE_HERO 1
#endif

// Static, so the sum is shared by all controllers. addBlankScreenFrame keeps it at zero or above,
// and judBlankScreenHideShow shows the background once it is back at zero.
int GameRun::_blankscreenframesum = 0;

namespace {

// States in which an actor cannot be hit or targeted.
constexpr int kEnemyStateHidden = 18;  // not yet activated
constexpr int kBossStateDead = 9;

// In these states a hero is left out of the candidates when an enemy, boss or boss skill attacks.
bool isHeroUntouchable(int state) { return state == 12 || state == 13 || state == 15 || state == 16; }

// Actors reach the controller through these (see SpriteBase::ControllerHooks).
const bool kHooksInstalled = [] {
    // Runs once while static objects are initialized; the bool exists to give that step a home.
    // Actors thus call the controller through function pointers.
    SpriteBase::ControllerHooks hooks;
    // The cast yields null when the parent is not a GameRun.
    hooks.find = [](engine::Node* parent) -> GameRun* { return dynamic_cast<GameRun*>(parent); };
    hooks.addBlankScreenFrame = [](GameRun* run, int frames) { run->addBlankScreenFrame(frames); };
    hooks.vibrationScreen = [](GameRun* run, int amplitude) { run->VibrationScreen(amplitude); };
    hooks.setSkillShowPause = [](GameRun* run, bool pause) { run->setSkillShowPause(pause); };
    SpriteBase::setControllerHooks(hooks);
    return true;
}();

}  // namespace

// The attacker's class decides which side is gathered as candidates. The attacker's own
// contactForGroupDet narrows them to those touched, and each of these gets hurtBy. A null
// attacker, or a class named in neither branch, hits nothing.
void GameRun::attCollision(SpriteBase* attacker, float factor, int kind) {
    (void)kHooksInstalled;
    if (!attacker) return;
    const int cls = attacker->getClassId();
    std::vector<SpriteBase*> candidates;

    if (cls == SpriteBase::kClassHero || cls == SpriteBase::kClassHeroSkill) {
        // Enemies of the current wave first, then the bosses.
        engine::RefVector<SpriteBase> enemies;
        // Without a current field the list stays empty and the bosses in _objVector are still
        // tested.
        if (_curField) enemies = _curField->getFieldAllEnemy();
        for (SpriteBase* e : enemies) {
            const int ec = e->getClassId();
            if (e->getIsLogin() && e->getCurState() != kEnemyStateHidden &&
                (ec == SpriteBase::kClassEnemy || ec == SpriteBase::kClassBoss) && e->isVisible())
                candidates.push_back(e);
        }
        // Bosses held in the object list are ruled out by state 9, not by the state 18 used for
        // the field's enemies above.
        for (SpriteBase* o : _objVector)
            if (o->getClassId() == SpriteBase::kClassBoss && o->getIsLogin() &&
                o->getCurState() != kBossStateDead && o->isVisible())
                candidates.push_back(o);

        // Keep the victims alive through their reactions.
        engine::RefVector<SpriteBase> victims;
        for (SpriteBase* v : attacker->contactForGroupDet(candidates)) victims.pushBack(v);
        for (SpriteBase* v : victims) {
            if (Audio* audio = Audio::getInstance()) audio->playUISound(1);
            // Bosses are hit too but are not added as stalemate targets; that needs a plain enemy
            // and the global switch.
            if (v->getClassId() == SpriteBase::kClassEnemy && GlobalsData::_isMakeStiff)
                attacker->addStalemateTarget(v);
            v->hurtBy(attacker, factor, kind);
            attacker->addFrozenObj(v);
        }
        // The scenery layers receive the attack even if no enemy was touched, so this stays
        // outside the victim loop.
        if (_scene) {
            if (LayerBg* bg = _scene->getLayerBg()) bg->attCollision(attacker);
            if (LayerFg* fg = _scene->getLayerFg()) fg->attCollision(attacker);
        }
        return;
    }

    if (cls == SpriteBase::kClassEnemy || cls == SpriteBase::kClassBoss ||
        cls == SpriteBase::kClassBossSkill) {
        for (SpriteBase* h : _heroVector)
            if (!isHeroUntouchable(h->getCurState())) candidates.push_back(h);
        // The same retained copy as on the hero side: hurtBy may change the lists the plain
        // pointers came from.
        engine::RefVector<SpriteBase> victims;
        for (SpriteBase* v : attacker->contactForGroupDet(candidates)) victims.pushBack(v);
        for (SpriteBase* v : victims) {
            v->hurtBy(attacker, factor, kind);
            attacker->addFrozenObj(v);
        }
    }
}

// Returns the nearest target by horizontal distance, height ignored, or null if there is none.
// With the hero at x 100, an enemy at 400 is 300 away and a boss at 350 is 250 away, so the boss
// is returned.
SpriteBase* GameRun::getViewEnemy(SpriteHero* hero) {
#ifdef JW_HAVE_HERO
    SpriteBase* h = hero;
#else
    // Without the hero's class at hand: find it among the party's actors.
    SpriteBase* h = nullptr;
    for (SpriteBase* x : _heroVector)
        if (static_cast<void*>(x) == static_cast<void*>(hero)) h = x;
#endif
    if (!h) return nullptr;
    const float hx = h->getPositionX();
    SpriteBase* best = nullptr;
    float bestDist = 0.f;
    if (_curField) {
        for (SpriteBase* e : _curField->getFieldAllEnemy()) {
            if (!e->getIsLogin() || e->getCurState() == kEnemyStateHidden) continue;
            const float d = std::fabs(hx - e->getPositionX());
            // Field enemies count up to and including 600 units. One 700 away is skipped even if
            // nothing else is found.
            if (d > 600.f) continue;
            // The strict comparison keeps the first one found on a tie, so a field enemy wins over
            // a boss at equal distance.
            if (!best || d < bestDist) {
                best = e;
                bestDist = d;
            }
        }
    }
    // Bosses have no distance limit, so a hero can face one from across the stage.
    for (SpriteBase* o : _objVector) {
        if (o->getClassId() != SpriteBase::kClassBoss || !o->getIsLogin() ||
            o->getCurState() == kBossStateDead || !o->isVisible())
            continue;
        const float d = std::fabs(hx - o->getPositionX());
        if (!best || d < bestDist) {
            best = o;
            bestDist = d;
        }
    }
    return best;
}

// Builds the sparks in advance so that a hit reuses one instead of creating it. Failed creations
// are skipped, which can leave the pool shorter than kHurtEffeCount; setHurtEffe therefore goes by
// the vector's size.
void GameRun::makeHurtEffe() {
    (void)kHooksInstalled;
    _hurtEffeVector.clear();
    for (int i = 0; i < kHurtEffeCount; ++i) {
        Effe* e = Effe::create(2, true);
        if (!e) continue;
        _hurtEffeVector.pushBack(e);
        addObj(e, 1, kTagHurtEffe);
    }
    _hurtEffeIndex = 0;
}

// Takes the sparks in turn. With three in the pool the order is 0, 1, 2, 0, so a fourth quick hit
// restarts the oldest spark at the new place.
void GameRun::setHurtEffe(engine::Vec2 pos, int dir) {
    if (_hurtEffeVector.empty()) return;
    if (_hurtEffeIndex < 0 || size_t(_hurtEffeIndex) >= _hurtEffeVector.size()) _hurtEffeIndex = 0;
    auto* e = static_cast<Effe*>(_hurtEffeVector.at(size_t(_hurtEffeIndex)));
    e->setPosition(pos);
    e->callEffe();
    // The direction is used directly as the horizontal scale: 1 leaves the spark as drawn, -1
    // mirrors it.
    if (engine::Node* arm = e->getChildByTag(Effe::kTagArmature)) arm->setScaleX(float(dir));
    _hurtEffeIndex += 1;
    if (size_t(_hurtEffeIndex) >= _hurtEffeVector.size()) _hurtEffeIndex = 0;
}

void GameRun::ShangHaiEffe() {
    if (!_scene) return;
    _scene->callEffe(0, false);
    _scene->callEffe(3, false);
}

void GameRun::heroHurtNumber(int value, engine::Vec2 pos) {
    if (engine::Node* n = Tools::FadeNumber(value, ":", pos, 0)) addChild(n);
}

// Each round moves the scene by a, -2a and a, which adds up to zero: amplitude 10 gives +10, -20,
// +10. Two rounds take 0.4 seconds. Any change to the steps must keep the zero sum, or the scene
// ends up displaced.
void GameRun::VibrationScreen(int amplitude) {
    if (!_scene) return;
    const float a = float(amplitude);
    // Called twice below so that the sequence gets six separate actions and not the same three
    // listed twice.
    const auto round = [a] {
        return std::vector<engine::FiniteTimeAction*>{engine::MoveBy::create(0.05f, {a, a}),
                                                      engine::MoveBy::create(0.1f, {-2.f * a, -2.f * a}),
                                                      engine::MoveBy::create(0.05f, {a, a})};
    };
    std::vector<engine::FiniteTimeAction*> moves = round();
    for (engine::FiniteTimeAction* m : round()) moves.push_back(m);
    _scene->runAction(engine::Sequence::createWithVector(moves));
}

namespace {

// Freezes or releases one actor: its own pause flag, its node and its armature have to change
// together.
void showPause(SpriteBase* s, bool pause, GameRun* run) {
    s->setPause(pause);
    if (pause)
        s->pause();
    else
        s->resume();
    if (engine::Armature* arm = s->getArmature()) {
        if (pause)
            arm->pause();
        else
            arm->resume();
        // The background is hidden during the freeze and shown again afterwards. Further actors
        // repeat the call with the same value.
        run->bgVisible(!pause);
    }
}

}  // namespace

// Freezes everything but heroes and their skills, which go on moving during the show. Call it with
// false to release the same groups.
void GameRun::setSkillShowPause(bool pause) {
    // Copies: pausing runs no game code, but the lists must not move under us.
    engine::RefVector<SpriteBase> objects = _objVector;
    for (SpriteBase* o : objects) {
        const int cls = o->getClassId();
        if (cls == SpriteBase::kClassHero || cls == SpriteBase::kClassHeroSkill) continue;
        showPause(o, pause, this);
    }
    if (_curField) {
        for (SpriteBase* e : _curField->getFieldAllEnemy()) showPause(e, pause, this);
    }
}

// A negative count takes frames off again. The floor at zero keeps a surplus from being carried
// over: 5 with -8 gives 0, not -3, so the next 4 frames count in full.
void GameRun::addBlankScreenFrame(int frames) {
    _blankscreenframesum = std::max(0, _blankscreenframesum + frames);
}

void GameRun::bgVisible(bool visible) {
    if (!_scene) return;
    if (LayerBg* bg = _scene->getLayerBg()) bg->setBlankSrceen(visible);
}

// Reads the sum without changing it: 0 shows the background, 1 or more hides it.
void GameRun::judBlankScreenHideShow() { bgVisible(_blankscreenframesum <= 0); }
