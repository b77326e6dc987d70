#pragma once
// Common base of everything on the battle field (heroes, enemies, bosses,
// skill actors, fields, waves, gates, decorations, drops, effects) and of the
// owned items (equipment and goods).
//
// It carries identity (class id, object id), the current state (which is also
// the index of the movement the armature plays), facing, speed, scale, the
// logged-in / activated flags the battle controller tests, the script link,
// the 20-float attribute block, the armature with its movement and frame-event
// callbacks, and the machinery the animations drive: frame-by-frame movement,
// blank screen, hit-stop, freezing, hit boxes read from bone contours, debug
// outlines and the pausing of an actor with what belongs to it.
//
// Split by concern:
//   SpriteBase.cpp          life cycle, states, attributes, flash, pausing,
//                           script trigger
//   SpriteBase_frames.cpp   frame events, frame-driven movement, blank
//                           screen, hit-stop, freezing
//   SpriteBase_contact.cpp  contact rectangles, group test, physics shapes,
//                           debug outlines

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/NodeBase.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace engine {
class Armature;
class Bone;
class DrawNode;
enum class MovementEventType;
}  // namespace engine

class GameRun;

class SpriteBase : public engine::Sprite, public NodeBase {
public:
    // Class ids.
    enum ClassKind {
        kClassHero = 0,
        kClassEnemy = 1,
        kClassField = 2,
        kClassWave = 3,
        kClassBoss = 4,
        kClassHeroSkill = 5,
        kClassBossSkill = 6,
        kClassDrop = 7,
        kClassEquip = 9,
        kClassGoods = 10,
    };
    // The attribute block: 20 floats, indices 0..18 used.
    static constexpr int kProCount = 20;
    enum ProIndex {
        kProLevel = 0,
        kProHP = 1,
        kProMaxHP = 2,
        kProMP = 3,
        kProMaxMP = 4,
        kProAtt = 5,
        kProFangYu = 6,
        kProDefRate = 7,
        kProBaoJi = 8,
        kProBaoJiRate = 9,
        kProNextExp = 10,
        kProShuXing = 11,
        kProJianShe = 12,
        kProQuanNeng = 13,
        kProJingTong = 14,
        kProBaoLi = 15,
        kProHuiFu = 16,
        kProHurt1 = 17,
        kProHurt2 = 18,
    };

    // Tags and z-orders of what the actor machinery adds to the tree.
    static constexpr int kShapeTagBody = 10000;
    static constexpr int kShapeTagAttack = 10001;
    static constexpr int kTagDebugBody = 121200;
    static constexpr int kTagDebugAttack = 121201;
    static constexpr int kZDebugRect = 20;
    static constexpr int kZArmature = 1;
    static constexpr int kZIceBack = 2;
    static constexpr int kZIceFront = 3;
    // The battle's ground line.
    static constexpr float kGroundY = 160.f;
    // The move and attack orders heroes, enemies and bosses all act on (the
    // hero's controls add their own): none, run left, run right, attack.
    static constexpr int kOrderNone = 0;
    static constexpr int kOrderRunLeft = 11;
    static constexpr int kOrderRunRight = 12;
    static constexpr int kOrderAttack = 18;
    // Orders 1 to 16 all move (walking and running either way).
    static constexpr bool isMoveOrder(int order) { return order >= 1 && order <= 16; }
    // Frames of red flash each hit gives.
    static constexpr int kHurtTintFrames = 10;

    // Frame-event bone names.
    static constexpr const char* kEventMoveX = "Layerx";
    static constexpr const char* kEventMoveY = "Layery";
    static constexpr const char* kEventAttack = "Layerattack";
    static constexpr const char* kEventGravity = "Layeradd";
    static constexpr const char* kEventStiff = "Layerstiff";
    static constexpr const char* kEventBlankScreen = "Layerblankscreen";
    static constexpr const char* kEventVibScreen = "Layervibscreen";
    static constexpr const char* kEventStatic = "Layerstatic";
    static constexpr const char* kEventFrozen = "LayerFrozen";
    static constexpr const char* kEventSound = "sound";

    // Element advantage: the factor a blow of attacker element `a` (1..5,
    // 0 none) does against defender element `d` (pro[11]): 0.75 when the
    // defender is the next element of the cycle, 1.25 when it is the
    // previous one, 1 otherwise or when either is 0.
    static float elementFactor(int a, float d);
    // damage * factor, with the factor applied as the integer ratio /100 the
    // game has always used.
    static float applyElement(float damage, int a, float d);

    // A plain picture actor; nullptr when the picture cannot be loaded.
    static SpriteBase* create(const std::string& file);

    SpriteBase();
    ~SpriteBase() override;

    // ---- life cycle (virtual, in table order) ----
    bool init() override;
    // Calls initProperty(), then faces right.
    virtual void initData();
    virtual void initView() {}
    virtual void initProperty() {}
    // Creates the armature from the loaded data called `name` (child at
    // z-order 1) and binds boom_end and onFrameEvent. False (logged) when no
    // such armature is loaded; the actor then has none.
    virtual bool addArmature(const std::string& name);
    // Makes `arm` the actor's armature (child at z-order 1) and binds
    // boom_end and onFrameEvent: the end of addArmature, and how the skill
    // effects take the armature they assemble themselves.
    void adoptArmature(engine::Armature* arm);
    virtual void removeArmatureEvent() {}
    // reqState = state, preState = preState2 = CurState, then setCurState.
    // Subclasses also play the movement (see playState).
    virtual void setState(int state);
    // Outlines, freeze of what a freezing attack hit, script trigger and
    // hurt flash. Returns true.
    virtual bool logicUpdate(float dt);
    // Rebuilds the physics shapes from the hit boxes.
    virtual void physicsContour();
    void refreshData() override {}
    void breakData() override {}
    virtual void limitBound() {}
    // A fighting blow: attacker, damage factor (> 0 scales), hurt kind.
    virtual void hurtBy(SpriteBase* attacker, float multiplier, int kind) {
        (void)attacker, (void)multiplier, (void)kind;
    }
    // A touch or hit on a pick-up, decoration or gate.
    virtual void hurtBy(SpriteBase* toucher) { (void)toucher; }
    virtual void addHP(float delta);
    virtual void addMP(float delta);
    // HP into [0, whole part of max HP], MP into [0, max MP].
    virtual void adjustHPMP();
    virtual bool isDead() const;
    virtual bool isAllActivate() const { return IsActivate; }

    // Item hooks; actors and goods leave them empty.
    virtual void IntensifyUpgrade(int level) { (void)level; }
    virtual void GradeUpgrade(int grade) { (void)grade; }
    virtual void updataPro(int value) { (void)value; }

    // ---- plain accessors ----
    int getClassId() const { return ClassId; }
    virtual void setClassId(int id) { ClassId = id; }
    int getObjId() const { return ObjId; }
    virtual void setObjId(int id) { ObjId = id; }
    int getCurState() const { return CurState; }
    virtual void setCurState(int state) { CurState = state; }
    int getDir() const { return Dir; }
    virtual void setDir(int dir) { Dir = dir; }
    float getSpeedNum() const { return SpeedNum; }
    virtual void setSpeedNum(float v) { SpeedNum = v; }
    const std::string& getArmName() const { return ArmName; }
    virtual void setArmName(const std::string& v) { ArmName = v; }
    float getScaleSize() const { return ScaleSize; }
    virtual void setScaleSize(float v) { ScaleSize = v; }
    bool getIsLogin() const { return IsLogin; }
    virtual void setIsLogin(bool v) { IsLogin = v; }
    bool getIsActivate() const { return IsActivate; }
    virtual void setIsActivate(bool v) { IsActivate = v; }
    const std::string& getChName() const { return ChName; }
    virtual void setChName(const std::string& v) { ChName = v; }
    int getHeadImageIndex() const { return HeadImageIndex; }
    virtual void setHeadImageIndex(int v) { HeadImageIndex = v; }
    int getScriptType() const { return ScriptType; }
    virtual void setScriptType(int v) { ScriptType = v; }
    int getScriptId() const { return ScriptId; }
    virtual void setScriptId(int v) { ScriptId = v; }
    bool getIsExecuteSciptOver() const { return IsExecuteSciptOver; }
    virtual void setIsExecuteSciptOver(bool v) { IsExecuteSciptOver = v; }
    int getRawTake() const { return RawTake; }
    virtual void setRawTake(int v) { RawTake = v; }
    bool getIsActionIng() const { return IsActionIng; }
    virtual void setIsActionIng(bool v) { IsActionIng = v; }
    float getFrameSpeedX() const { return FrameSpeedX; }
    virtual void setFrameSpeedX(float v) { FrameSpeedX = v; }
    int getTargFrameX() const { return TargFrameX; }
    virtual void setTargFrameX(int v) { TargFrameX = v; }
    float getFrameSpeedY() const { return FrameSpeedY; }
    virtual void setFrameSpeedY(float v) { FrameSpeedY = v; }
    int getTargFrameY() const { return TargFrameY; }
    virtual void setTargFrameY(int v) { TargFrameY = v; }
    int getCurFrameIndex() const { return CurFrameIndex; }
    virtual void setCurFrameIndex(int v) { CurFrameIndex = v; }
    int getPreFrameIndex() const { return PreFrameIndex; }
    virtual void setPreFrameIndex(int v) { PreFrameIndex = v; }
    float getAddVelocity() const { return AddVelocity; }
    virtual void setAddVelocity(float v) { AddVelocity = v; }
    int getBlankScreenFrameIndex() const { return BlankScreenFrameIndex; }
    virtual void setBlankScreenFrameIndex(int v) { BlankScreenFrameIndex = v; }

    // Fighting actors ask the battle controller for an attack test here.
    virtual void keyAttackFrame(float multiplier, int kind) { (void)multiplier, (void)kind; }
    float getStalemateTime() const { return StalemateTime; }
    virtual void setStalemateTime(float v) { StalemateTime = v; }
    bool getIsStalematePsuse() const { return IsStalematePsuse; }
    virtual void setIsStalematePsuse(bool v) { IsStalematePsuse = v; }
    // Per-frame gravity step of the running vertical move.
    virtual void keyAddVelocityUpDate();
    bool getIsCanFrozen() const { return IsCanFrozen; }
    virtual void setIsCanFrozen(bool v) { IsCanFrozen = v; }
    bool getIsFrozen() const { return IsFrozen; }
    virtual void setIsFrozen(bool v) { IsFrozen = v; }
    float getFrozenTime() const { return FrozenTime; }
    virtual void setFrozenTime(float v) { FrozenTime = v; }
    int getFrozenType() const { return FrozenType; }
    virtual void setFrozenType(int v) { FrozenType = v; }
    int getFrozenFrame() const { return FrozenFrame; }
    virtual void setFrozenFrame(int v) { FrozenFrame = v; }
    // Whether the actor may be frozen now (heroes, enemies and bosses limit
    // it by state).
    virtual bool isFrozenType() { return true; }
    int getTintValue() const { return TintValue; }
    virtual void setTintValue(int v) { TintValue = v; }
    // Heroes and bosses pause their skill actors with themselves.
    virtual void setSplitPause(bool pause) { (void)pause; }
    // Script trigger: true when no scan happened.
    virtual bool scanScript();
    virtual bool doScriptAutoMove(float dt) {
        (void)dt;
        return true;
    }

    // ---- hooks the actor kinds fill in ----
    // The hero or boss that cast a skill actor (class 5 / 6), else nullptr.
    virtual SpriteBase* getOwner() const { return nullptr; }
    // A hero's shadow armature, paused and frozen with the hero.
    virtual engine::Armature* getShadowArmature() const { return nullptr; }

    // ---- non-virtual ----
    engine::Armature* getArmature() const { return armature; }
    float* getPro() const { return pro_; }
    bool isActionOver() const { return IsActionIng; }
    bool getPause() const { return Pause; }
    bool getResumeAfterFrozen() const { return ResumeAfterFrozen; }
    void markResumeAfterFrozen() { ResumeAfterFrozen = true; }
    void setPause(bool pause) { Pause = pause; }
    int getReqState() const { return reqState; }
    int getPreState() const { return preState; }
    int getPreState2() const { return preState2; }
    // The battle controller when it is this actor's parent, else nullptr.
    GameRun* getGameRun() const;

    // Plays movement `state` on the armature (by index, authored loop) and
    // faces it by Dir; what every setState override does after recording.
    void playState(int state);
    // Armature horizontal scale = dir (±1); nothing without an armature.
    void faceArmature(int dir);

    // Armature callbacks.
    void boom_end(engine::Armature* arm, engine::MovementEventType type, const std::string& movementName);
    void onFrameEvent(engine::Bone* bone, const std::string& eventText, int originFrame, int currentFrame);

    // Frame-driven movement.
    void setKeyMoveFrameX(float dx, int fromFrame, int end);
    void setKeyMoveFrameY(float dy, int fromFrame, int end);
    void setKeyMoveFrameZero();
    void keyAddVelocity(float a);
    static int addVelVersa(int n) { return n * (n + 1) / 2; }
    void keyMoveFrame();

    // Blank screen.
    void blankScreenFrame(int framesAdvanced);
    void setBlankScreenFrame(int fromFrame, int end);
    void setBlankScreenFrameZero();

    // Hit-stop.
    void keyStalemateFrame(float t);
    void stalemateUpdate(float dt);
    // Adds a target hit while the hit-stop is armed (not frozen, not twice).
    void addStalemateTarget(SpriteBase* target);
    const engine::RefVector<SpriteBase>& getStalemateTargets() const { return stalemateTargets; }

    // Freezing.
    void initFrozen();
    void setFrozen(float time, int frame);
    void playFrozen();
    void relieveFrozen();
    void frozenUpdate(float dt);
    void IfCanFrozenUpdate(float dt);
    void addFrozenObj(SpriteBase* target);
    const engine::RefVector<SpriteBase>& getFrozenTargets() const { return frozenTargets; }
    engine::Armature* getIceFront() const { return iceFront; }
    engine::Armature* getIceBack() const { return iceBack; }

    // Contact. Rectangles are world (parent-space) bounding boxes of one
    // contour each.
    bool isContactRect(const engine::Rect& rect, bool attackBoxes);
    bool isAttContact(SpriteBase* target);
    // Which candidates this actor's attack boxes hit, each once, in the
    // order found. Takes the found ones out of `candidates`.
    std::vector<SpriteBase*> contactForGroupDet(std::vector<SpriteBase*>& candidates);
    // The world bounding rectangles of the body (or attack) contours now.
    std::vector<engine::Rect> getContactRects(bool attackBoxes);
    void drawAttContactRect();
    void removeDebugRects();
    const std::vector<engine::DrawNode*>& getDebugRects() const { return debugRects; }
    // physicsContour() fills the node's physics body (Node::setPhysicsBody).

    // Hurt flash, run from logicUpdate.
    void hurtTint();

    // Pausing.
    static void setTargPase(SpriteBase* target, bool pause);
    void setPauseSchedulerAndActions(bool pause);

    // How actors reach the battle controller without tying every user of
    // this base (the items too) to the controller's code: the controller's
    // attack code installs these when it is linked in. Without them no actor
    // has a controller, which is true then.
    struct ControllerHooks {
        GameRun* (*find)(engine::Node* parent) = nullptr;
        void (*addBlankScreenFrame)(GameRun* run, int frames) = nullptr;
        void (*vibrationScreen)(GameRun* run, int amplitude) = nullptr;
        void (*setSkillShowPause)(GameRun* run, bool pause) = nullptr;
    };
    static void setControllerHooks(const ControllerHooks& hooks);
    static const ControllerHooks& getControllerHooks();

    // The battle scene's script layer receives the actors whose trigger
    // may fire; it is installed by the scene that runs scripts (nothing is
    // scanned while none is installed).
    using ScriptScanner = std::function<void(SpriteBase*)>;
    static void setScriptScanner(ScriptScanner scanner);
    static const ScriptScanner& getScriptScanner();

protected:
    // Fields in the order of the actor data model; defaults at construction.
    int reqState = 0;
    int preState = 0;
    int preState2 = 0;
    int ClassId = 0;
    int ObjId = 0;
    int CurState = 0;
    int Dir = 1;
    float SpeedNum = 0.f;
    std::string ArmName;
    float ScaleSize = 1.f;
    bool IsLogin = true;
    bool IsActivate = false;
    std::string ChName;
    int HeadImageIndex = 0;
    int ScriptType = -1;
    int ScriptId = -1;
    bool IsExecuteSciptOver = false;
    engine::Armature* armature = nullptr;  // child at z-order 1
    int RawTake = 0;
    bool IsActionIng = true;
    float* pro_ = nullptr;  // allocated and owned by the subclass
    float FrameSpeedX = 0.f;
    int TargFrameX = 0;
    float FrameSpeedY = 0.f;
    int TargFrameY = 0;
    int CurFrameIndex = 0;
    int PreFrameIndex = 0;
    float AddVelocity = 0.f;
    int BlankScreenFrameIndex = 0;
    engine::RefVector<SpriteBase> stalemateTargets;
    float StalemateTime = 0.f;
    bool IsStalematePsuse = false;
    bool IsCanFrozen = false;
    engine::RefVector<SpriteBase> frozenTargets;
    bool IsFrozen = false;
    float FrozenTime = 0.f;
    int FrozenType = -1;
    int FrozenFrame = -1;
    engine::Armature* iceFront = nullptr;  // child at z-order 3
    engine::Armature* iceBack = nullptr;   // child at z-order 2
    int TintValue = 0;
    std::vector<engine::DrawNode*> debugRects;  // retained; children of the parent
    bool Pause = false;
    // A hit-stop ended while this actor was frozen inside it: it stays
    // paused until the ice goes, then resumes (else it would stay paused,
    // and never finish dying, for good).
    bool ResumeAfterFrozen = false;

    // Shared count of blank-screen frames goes through the controller.
    void addSharedBlankFrames(int delta);
    // Whether this actor is a hero, or a hero skill owned by a hero
    // ("Layerstatic" only listens to those).
    bool isHeroOrHeroSkill() const;
};
