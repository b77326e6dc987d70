/*
 * Plays short battle effects through a child armature. init() prepares a hidden armature for
 * reused effects, callEffe() shows or creates one and starts its movement, and the completion
 * listener hides or removes it. The finished flag is cleared at each start and set on completion.
 */
#include "battle/Effe.h"

#include "data/GameRandom.h"
#include "engine/armature/armature.h"
#include "engine/core/log.h"

const char* const Effe::_playName[Effe::kKindCount] = {"1zhantx", "screentx0", "hit", "shanghai"};

std::string Effe::armatureNameFor(int kind, bool reused) {
    return (kind == 1 && reused) ? "screenanimation" : "dajitxanimation";
}

Effe* Effe::create(int kind, bool reused) {
    auto* e = new Effe();
    if (e->init(kind, reused)) {
        e->autorelease();
        return e;
    }
    // Not yet autoreleased at this point, so a failed object is deleted directly.
    delete e;
    return nullptr;
}

bool Effe::init(int kindIn, bool reusedIn) {
    if (!SpriteBase::init()) return false;
    initData();
    initView();
    setClassId(kClassEffe);
    reused = reusedIn;
    kind = kindIn;
    // Checked here because playArmature() uses kind as an index into _playName.
    if (kind < 0 || kind >= kKindCount) {
        engine::logError("effect: unknown kind %d", kind);
        return false;
    }
    if (reused) {
        setVisible(false);
        engine::Armature* arm = engine::Armature::create(armatureNameFor(kind, true));
        // A missing armature does not fail init(); callEffe() then tries to create one.
        if (arm) {
            const engine::Size size = arm->getContentSize();
            arm->setPosition(size.width * 0.5f, size.height * 0.5f);
            addChild(arm, 0, kTagArmature);
            armature = arm;
            setContentSize(size);
            arm->setMovementEventListener(
                [this](engine::Armature*, engine::MovementEventType type, const std::string&) {
                    if (type == engine::MovementEventType::Complete) {
                        finished = true;
                        setVisible(false);
                    }
                });
        }
    }
    return true;
}

void Effe::playArmature() {
    if (!armature) return;
    // A spark picks one of two movements at random: "hit1" at an angle from 0 to 359 degrees,
    // "hit0" tilted only from -30 to 29. A draw of 45 for "hit0" gives 15 degrees.
    if (kind == 2) {
        const long r = gamerandom::next() % 2;
        const long angle = r == 1 ? gamerandom::next() % 360 : gamerandom::next() % 60 - 30;
        armature->setRotation(float(angle));
        armature->play(std::string("hit") + (r == 1 ? "1" : "0"));
    } else {
        armature->play(std::string(_playName[kind]));
    }
}

void Effe::callEffe() {
    if (reused && armature) {
        setVisible(true);
        finished = false;
        playArmature();
        return;
    }
    engine::Armature* arm = engine::Armature::create("dajitxanimation");
    // Leaving before the old armature is removed keeps it in place when the new one cannot be
    // created.
    if (!arm) return;  // logged by the armature
    if (armature) {
        armature->removeFromParent();
        armature = nullptr;
    }
    addChild(arm, 0, kTagArmature);
    armature = arm;
    if (reused) {
        setVisible(true);
        finished = false;
        arm->setMovementEventListener(
            [this](engine::Armature*, engine::MovementEventType type, const std::string&) {
                if (type == engine::MovementEventType::Complete) {
                    finished = true;
                    setVisible(false);
                }
            });
    } else {
        finished = false;
        arm->setMovementEventListener(
            [this](engine::Armature* a, engine::MovementEventType type, const std::string&) {
                if (type != engine::MovementEventType::Complete) return;
                finished = true;
                a->stop();
                // The member is cleared only if it still points to this armature, so a newer one
                // is not forgotten.
                if (armature == a) armature = nullptr;
                // Removal comes last, since it may free the armature and this listener with it.
                a->removeFromParent();
            });
    }
    // Started after the listener is set, so the end of the movement is not missed.
    playArmature();
}
