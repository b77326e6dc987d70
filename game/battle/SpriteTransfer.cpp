/*
 * Runs a one-use gate through its states. setState(1) activates and shows it, logicUpdate moves it
 * to 2 when the appearing animation is over, and the first hero within reach schedules the scene
 * change and moves it to 3. logicUpdate has no case for state 3, so one opening asks for one scene
 * change.
 */
#include "battle/SpriteTransfer.h"

#include <cmath>

#include "app/GameScene.h"
#include "battle/GameRun.h"
#include "engine/armature/armature.h"

SpriteTransfer* SpriteTransfer::create(GameRun* run) {
    auto* gate = new SpriteTransfer();
    if (!gate->init(run)) {
        gate->release();
        return nullptr;
    }
    gate->autorelease();
    return gate;
}

bool SpriteTransfer::init(GameRun* run) {
    _run = run;
    if (!SpriteBase::init()) return false;
    pro_ = _proData.data();
    setVisible(false);
    // Without the armature the gate still works, it is only not seen.
    addArmature(kArmatureName);
    setCurState(0);
    return true;
}

void SpriteTransfer::setState(int state) {
    reqState = state;
    preState = preState2 = getCurState();
    if (state == 1) {
        setIsActivate(true);
        setVisible(true);
    }
    if ((state == 1 || state == 2) && getArmature()) {
        // State 1 plays animation 0 and state 2 plays animation 1; the other states start none.
        getArmature()->play(state - 1);
        faceArmature(getDir());
    }
    setCurState(state);
}

bool SpriteTransfer::logicUpdate(float dt) {
    SpriteBase::logicUpdate(dt);
    switch (getCurState()) {
        case 1:
            // Without an armature there is nothing to wait for.
            if (isActionOver() || !getArmature()) setState(2);
            break;
        case 2: {
            if (!_run) break;
            for (SpriteBase* hero : _run->getHeroVector()) {
                if (int(std::fabs(getPositionX() - hero->getPositionX())) >= kReach) continue;
                if (GameScene* scene = _run->getGameScene()) {
                    // The callback captures the scene and not the gate, so it does not need the
                    // gate when it runs.
                    scene->scheduleOnce([scene](float t) { scene->gotoTransferScene(t); }, 0.f,
                                        "gotoTransferScene");
                }
                setState(3);
                // One hero is enough; going on would schedule the change again for a second hero
                // in reach.
                break;
            }
            break;
        }
        default:
            break;
    }
    return true;
}
