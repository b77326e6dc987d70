// Frame events and what they drive: frame-by-frame movement, blank screen,
// hit-stop and freezing.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/globals_data.h"
#include "audio/Audio.h"
#include "battle/SpriteBase.h"
#include "engine/armature/armature.h"

namespace {

// The two comma-separated arguments of an event text. `whole` is set when
// there is no comma or it stands first: then the text is one number.
struct EventArgs {
    std::string first;
    std::string second;
    bool whole = false;
};

// "30,12" gives "30" and "12"; "30" is whole with an empty second part, which toInt turns into 0.
// ",12" is whole as well, and its number reads as 0.
EventArgs splitArgs(const std::string& text) {
    EventArgs a;
    const size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0) {
        a.first = text;
        a.whole = true;
    } else {
        a.first = text.substr(0, comma);
        a.second = text.substr(comma + 1);
    }
    return a;
}

// The usual decimal conversions: leading number, 0 without digits.
int toInt(const std::string& s) { return std::atoi(s.c_str()); }
float toFloat(const std::string& s) { return float(std::atof(s.c_str())); }

}  // namespace

// Dispatches on the bone's name. An actor that is hidden, logged out or not activated ignores its
// events altogether.
void SpriteBase::onFrameEvent(engine::Bone* bone, const std::string& eventText, int originFrame,
                              int currentFrame) {
    if (!bone || !isVisible() || !IsLogin || !IsActivate || eventText.empty()) return;
    const std::string& name = bone->getBoneName();

    // Movement and attack events keep working while frozen: the timeline
    // runs on underneath the ice.
    if (name == kEventMoveX) {
        const EventArgs a = splitArgs(eventText);
        // Without a second number the end frame is 0, which setKeyMoveFrameX rejects, so a lone
        // distance starts no move. Fractions are cut: "12.5,20" moves 12.
        setKeyMoveFrameX(float(toInt(a.first)), currentFrame, toInt(a.second));
        return;
    }
    if (name == kEventMoveY) {
        const EventArgs a = splitArgs(eventText);
        setKeyMoveFrameY(float(toInt(a.first)), currentFrame, toInt(a.second));
        return;
    }
    if (name == kEventAttack) {
        const EventArgs a = splitArgs(eventText);
        keyAttackFrame(toFloat(a.first), a.whole ? 0 : toInt(a.second));
        return;
    }
    if (name == kEventGravity) {
        const float acc = toFloat(eventText);
        if (acc > 0.f) keyAddVelocity(acc);
        return;
    }
    // Events past this point are dropped during a freeze, not kept for later.
    if (IsFrozen) return;

    if (name == kEventStiff) {
        const float t = toFloat(eventText);
        if (GlobalsData::_isMakeStiff && t > 0.f) keyStalemateFrame(t);
    } else if (name == kEventBlankScreen) {
        const EventArgs a = splitArgs(eventText);
        const int n = toInt(a.first);
        // A number below 1 cancels the blank screen. Any other lone number gives 10 frames,
        // whatever its value; with a second number that is the end frame, so "1,40" at origin
        // frame 25 gives 15 frames.
        if (n < 1)
            setBlankScreenFrameZero();
        else if (a.whole)
            setBlankScreenFrame(originFrame, originFrame + 10);
        else
            setBlankScreenFrame(originFrame, toInt(a.second));
    } else if (name == kEventVibScreen) {
        GameRun* run = getGameRun();
        if (run && getControllerHooks().vibrationScreen)
            getControllerHooks().vibrationScreen(run, toInt(eventText));
    } else if (name == kEventStatic) {
        if (GlobalsData::_isMakeStiff && isHeroOrHeroSkill()) {
            GameRun* run = getGameRun();
            if (run && getControllerHooks().setSkillShowPause)
                getControllerHooks().setSkillShowPause(run, toInt(eventText) > 0);
        }
    } else if (name == kEventFrozen) {
        // Just arms the freeze; IfCanFrozenUpdate carries it out on the collected targets and
        // clears the flag.
        IsCanFrozen = true;
    } else if (name == kEventSound) {
        Audio::getInstance()->playDySound(eventText);
    }
}

// ---- frame-driven movement ----

void SpriteBase::setKeyMoveFrameX(float dx, int fromFrame, int end) {
    // Spreads dx evenly over the frames up to end - 1: 90 from frame 10 with end 20 is 90 / 9 = 10
    // a frame, target 19. The guard keeps the divisor at 1 or more, and a rejected call leaves a
    // running move as it was.
    if (dx == 0.f || end == 0 || fromFrame >= end - 1) return;
    FrameSpeedX = dx / float(end - 1 - fromFrame);
    TargFrameX = end - 1;
}

void SpriteBase::setKeyMoveFrameY(float dy, int fromFrame, int end) {
    if (dy == 0.f || end == 0 || fromFrame >= end - 1) return;
    FrameSpeedY = dy / float(end - 1 - fromFrame);
    TargFrameY = end - 1;
    // With gravity already set, the start speed is raised by half of gravity times the frames
    // left, to make up for what keyAddVelocityUpDate takes off. Speed 4, gravity 2 and 10 frames
    // left give (40 + 100) / 10 = 14.
    if (AddVelocity > 0.f && fromFrame < TargFrameY) {
        const int n = TargFrameY - CurFrameIndex;
        if (n != 0) {
            const float fn = float(n);
            FrameSpeedY = (FrameSpeedY * fn + AddVelocity * fn * fn * 0.5f) / fn;
        }
    }
}

// Ends both moves and the gravity. The frame counters restart at 0, so the next keyMoveFrame
// counts its advance from frame 0. Pending blank-screen frames are not touched.
void SpriteBase::setKeyMoveFrameZero() {
    FrameSpeedX = 0.f;
    TargFrameX = 0;
    FrameSpeedY = 0.f;
    TargFrameY = 0;
    CurFrameIndex = 0;
    PreFrameIndex = 0;
    AddVelocity = 0.f;
}

void SpriteBase::keyAddVelocity(float a) {
    AddVelocity = a;
    if (armature) CurFrameIndex = armature->getCurrentFrameIndex();
    // The same correction as in setKeyMoveFrameY, for gravity that arrives after the move has
    // started; the two events may therefore come in either order. It adds to the present speed, so
    // a second call raises it again.
    if (CurFrameIndex < TargFrameY) {
        const float n = float(TargFrameY - CurFrameIndex);
        FrameSpeedY = (FrameSpeedY * n + a * n * n * 0.5f) / n;
    }
}

void SpriteBase::keyAddVelocityUpDate() {
    if (armature) CurFrameIndex = armature->getCurrentFrameIndex();
    // PreFrameIndex is read but not moved on; keyMoveFrame does that. This must therefore run
    // before keyMoveFrame in an update, or no advance is left to see and gravity is skipped.
    if (CurFrameIndex <= PreFrameIndex) return;
    const int k = CurFrameIndex - PreFrameIndex;
    const int s = addVelVersa(k);
    // Integer halving with a floor of 1: advances of 1, 2, 3 and 4 frames give sums 1, 3, 6 and
    // 10, and so 1, 1, 3 and 5 gravity steps.
    const int c = s < 2 ? 1 : s / 2;
    FrameSpeedY -= float(c) * AddVelocity;
    // An update that jumps over the target frame takes the step a second time.
    if (PreFrameIndex < TargFrameY && TargFrameY < CurFrameIndex) FrameSpeedY -= float(c) * AddVelocity;
}

void SpriteBase::keyMoveFrame() {
    if (!armature) return;
    CurFrameIndex = armature->getCurrentFrameIndex();
    float x = getPositionX();
    float y = getPositionY();
    // FrameSpeedX is relative to the facing, so Dir turns it; the vertical speed has no such
    // factor. Speed 10 over 2 frames facing left moves x by -20.
    if (CurFrameIndex <= TargFrameX) x += float(CurFrameIndex - PreFrameIndex) * FrameSpeedX * float(Dir);
    // When the animation skips past the target, only the frames up to it count: from 17 to 22 with
    // target 19 moves 2 frames. Later updates match neither case and the actor stays put.
    if (PreFrameIndex < TargFrameX && TargFrameX < CurFrameIndex)
        x += float(TargFrameX - PreFrameIndex) * FrameSpeedX * float(Dir);
    if (CurFrameIndex <= TargFrameY) y += float(CurFrameIndex - PreFrameIndex) * FrameSpeedY;
    if (PreFrameIndex < TargFrameY && TargFrameY < CurFrameIndex)
        y += float(TargFrameY - PreFrameIndex) * FrameSpeedY;
    if (x != getPositionX() || y != getPositionY()) setPosition(x, y);
    // Needs the old PreFrameIndex, so it comes before the update below. A step back in the
    // timeline gives a negative advance, which blankScreenFrame ignores.
    blankScreenFrame(CurFrameIndex - PreFrameIndex);
    PreFrameIndex = CurFrameIndex;
}

// ---- blank screen ----

void SpriteBase::addSharedBlankFrames(int delta) {
    GameRun* run = getGameRun();
    if (run && getControllerHooks().addBlankScreenFrame) getControllerHooks().addBlankScreenFrame(run, delta);
}

void SpriteBase::setBlankScreenFrame(int fromFrame, int end) {
    if (fromFrame < end) {
        // The actor's old share goes back before the new one is added, so overlapping requests do
        // not pile up: 4 pending and 15 new change the shared count by -4 and then +15.
        setBlankScreenFrameZero();
        BlankScreenFrameIndex = end - fromFrame;
        addSharedBlankFrames(end - fromFrame);
    } else {
        // Frames still pending go back too, so the shared count never keeps
        // frames nobody will take back.
        setBlankScreenFrameZero();
    }
}

void SpriteBase::blankScreenFrame(int framesAdvanced) {
    if (BlankScreenFrameIndex <= 0 || framesAdvanced < 0) return;
    // Gives back no more than this actor still owes: with 3 pending and 5 frames advanced, 3 are
    // returned.
    addSharedBlankFrames(-std::min(framesAdvanced, BlankScreenFrameIndex));
    BlankScreenFrameIndex = std::max(BlankScreenFrameIndex - framesAdvanced, 0);
}

void SpriteBase::setBlankScreenFrameZero() {
    if (BlankScreenFrameIndex > 0) addSharedBlankFrames(-BlankScreenFrameIndex);
    BlankScreenFrameIndex = 0;
}

// ---- hit-stop ----

namespace {

// Frozen targets stay paused; those paused now are marked, and relieveFrozen resumes them when the
// ice goes.
void resumeUnfrozen(engine::RefVector<SpriteBase>& targets) {
    for (SpriteBase* t : targets) {
        if (!t->getIsFrozen())
            t->setPauseSchedulerAndActions(false);
        else if (t->getPause())
            t->markResumeAfterFrozen();
    }
}

}  // namespace

// Closes any earlier hit-stop, then arms a new one. Nothing pauses yet: stalemateUpdate does that
// once addStalemateTarget has supplied a target.
void SpriteBase::keyStalemateFrame(float t) {
    setPauseSchedulerAndActions(false);
    resumeUnfrozen(stalemateTargets);
    stalemateTargets.clear();
    IsStalematePsuse = false;
    StalemateTime = t;
}

void SpriteBase::addStalemateTarget(SpriteBase* target) {
    if (!target || target == this || StalemateTime <= 0.f || target->getIsFrozen()) return;
    if (stalemateTargets.contains(target)) return;
    stalemateTargets.pushBack(target);
}

void SpriteBase::stalemateUpdate(float dt) {
    // While no target has been added, an armed time does not run down; it waits for the first hit.
    if (stalemateTargets.empty() || StalemateTime <= 0.f) {
        if (IsStalematePsuse) {
            IsStalematePsuse = false;
            setPauseSchedulerAndActions(false);
            resumeUnfrozen(stalemateTargets);
            stalemateTargets.clear();
        }
        return;
    }
    // The pause is applied once, on the first update with a target, and that update's dt already
    // counts. With 0.1 armed and dt 0.04 the time goes to 0.06, then 0.02, and the third update
    // ends it.
    if (!IsStalematePsuse) {
        IsStalematePsuse = true;
        setPauseSchedulerAndActions(true);
        for (SpriteBase* t : stalemateTargets)
            if (!t->getIsFrozen()) t->setPauseSchedulerAndActions(true);
    }
    const float left = StalemateTime - dt;
    if (left > 0.f) {
        StalemateTime = left;
        return;
    }
    StalemateTime = 0.f;
    IsStalematePsuse = false;
    setPauseSchedulerAndActions(false);
    resumeUnfrozen(stalemateTargets);
    stalemateTargets.clear();
}

// ---- freezing ----

void SpriteBase::initFrozen() {
    // Runs once per actor; the ice is built hidden and reused for every freeze.
    if (iceFront || iceBack) return;
    engine::Armature* front = engine::Armature::create("d3ice");
    engine::Armature* back = engine::Armature::create("d3ice");
    // Both or neither: if one is missing, both members stay null, which playFrozen and
    // relieveFrozen allow for.
    if (!front || !back) return;  // logged by the armature
    front->setVisible(false);
    addChild(front, kZIceFront);
    iceFront = front;
    // The back piece is the same ice turned upside down, black and translucent, drawn as a
    // reflection below the actor.
    back->setScaleY(-1.f);
    back->setColor(engine::Color3B(0, 0, 0));
    back->setOpacity(160);
    back->setVisible(false);
    addChild(back, kZIceBack);
    iceBack = back;
    // The end of the front ice's movement thaws the actor. playFrozen passes a time of 0, so the
    // ice animation sets how long the freeze lasts.
    front->setMovementEventListener(
        [this](engine::Armature*, engine::MovementEventType type, const std::string&) {
            if (type == engine::MovementEventType::Complete) relieveFrozen();
        });
}

void SpriteBase::addFrozenObj(SpriteBase* target) {
    // A target may be listed twice; playFrozen ignores an actor that is already frozen.
    if (target) frozenTargets.pushBack(target);
}

void SpriteBase::IfCanFrozenUpdate(float dt) {
    (void)dt;
    if (IsCanFrozen) {
        IsCanFrozen = false;
        // A frozen target may change the list through callbacks: work on a copy.
        engine::RefVector<SpriteBase> targets = frozenTargets;
        for (SpriteBase* t : targets) t->playFrozen();
    }
    // Emptied on every update, armed or not, so hits from earlier updates are not frozen by a
    // later event.
    frozenTargets.clear();
    // Mirrors the back ice about the ground line: at y 200 the actor is 40 above it, so the piece
    // sits 80 below the actor, 40 under the ground. At y 160 the offset is 0.
    if (iceBack) iceBack->setPositionY(-2.f * std::fabs(getPositionY() - kGroundY));
}

void SpriteBase::playFrozen() {
    if (!armature || !isFrozenType() || IsFrozen) return;
    // Comes before the ice starts, since relieveFrozen does nothing for an actor not yet marked as
    // frozen.
    setFrozen(0.f, 0);
    if (iceFront) {
        iceFront->setVisible(true);
        iceFront->play(0, 0);
    }
    if (iceBack) {
        iceBack->setVisible(true);
        iceBack->play(0, 0);
    }
}

void SpriteBase::setFrozen(float time, int frame) {
    if (IsFrozen) return;
    IsFrozen = true;
    FrozenTime = time;
    // Keeps the state the actor was frozen in; relieveFrozen sets it back to -1.
    FrozenType = CurState;
    FrozenFrame = frame;
    // The pose stays; frozenUpdate advances the timeline by hand.
    if (armature) {
        armature->setPoseFrozen(true);
        armature->pauseAnimation();
    }
    if (ClassId == kClassHero) {
        if (engine::Armature* shadow = getShadowArmature()) {
            shadow->setPoseFrozen(true);
            shadow->pauseAnimation();
        }
    }
}

// Undoes setFrozen for the armature and a hero's shadow, and hides the ice. Calling it on an actor
// that is not frozen has no effect.
void SpriteBase::relieveFrozen() {
    if (!IsFrozen) return;
    IsFrozen = false;
    FrozenTime = 0.f;
    FrozenType = -1;
    FrozenFrame = -1;
    if (armature) {
        armature->resumeAnimation();
        armature->setPoseFrozen(false);
    }
    if (ClassId == kClassHero) {
        if (engine::Armature* shadow = getShadowArmature()) {
            shadow->resumeAnimation();
            shadow->setPoseFrozen(false);
        }
    }
    if (iceFront) iceFront->setVisible(false);
    if (iceBack) iceBack->setVisible(false);
    // A hit-stop ended during the freeze and left this actor paused, so the resume it missed
    // happens now.
    if (ResumeAfterFrozen) {
        ResumeAfterFrozen = false;
        setPauseSchedulerAndActions(false);
    }
}

void SpriteBase::frozenUpdate(float dt) {
    if (!IsFrozen) return;
    // setFrozen paused the animation, so the timeline is advanced here by hand; the shadow gets
    // the same dt and keeps step with the hero.
    if (armature) armature->update(dt);
    if (ClassId == kClassHero) {
        if (engine::Armature* shadow = getShadowArmature()) shadow->update(dt);
    }
}
