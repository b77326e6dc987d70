#pragma once
// The battle controller: the layer inside the battle scene's grid node on
// which the whole fight takes place. Its x position is the camera (moved left
// as the hero walks right). Once a frame it drives the actors, advances the
// current field, removes finished objects, judges victory and defeat and keeps
// the camera on the hero inside the current bounds.
//
// Implementation is split by concern:
//   GameRun.cpp         object model, loading, frame step, camera, fields,
//                       hero switching, end of level
//   GameRun_attack.cpp  attack collision, targeting, hit sparks, shake,
//                       skill freeze, blank background
//   GameRun_drops.cpp   drop rolls, experience share, gain markers

#include "app/LayerBase.h"
#include "battle/SpriteBase.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class GameScene;
class LayerMap;
class ObjItem;
class SpriteHero;
class SpriteBoss;
class SpriteField;
class SpriteTransfer;

class GameRun : public LayerBase {
public:
    // Children of this layer: z-order and tag per kind.
    static constexpr int kTagHero = 0;
    static constexpr int kTagEnemy = 1;
    static constexpr int kTagField = 2;
    static constexpr int kTagHeroSkill = 5;
    static constexpr int kTagHurtEffe = 6;
    static constexpr int kTagBoss = 7;
    static constexpr int kTagBossSkill = 8;
    static constexpr int kTagDrop = 9;
    static constexpr int kZTransfer = 5;
    // Hit-spark pool size.
    static constexpr int kHurtEffeCount = 10;
    // Distance of the second hero to the left of the hero marker.
    static constexpr float kSecondHeroOffset = 60.f;

    // Pending orders written by the controls and read by the controlled hero.
    // Move: 0 none, 3 left, 4 right, 17 jump. Attack: 0 none, 18 attack,
    // 19..22 skills 0..3.
    static int _heroMoveOrder;
    static int _heroAttOrder;
    // Pending blank-screen frames (never below 0).
    static int _blankscreenframesum;
    static int getMoveOrder() { return _heroMoveOrder; }
    static void setMoveOrder(int order) { _heroMoveOrder = order; }
    static int getAttOrder() { return _heroAttOrder; }
    static void setAttOrder(int order) { _heroAttOrder = order; }

    static GameRun* create(GameScene* scene);
    ~GameRun() override;

    bool init() override;
    void initData() override;
    void initView() override;
    void initEndless();
    void registerTouch() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Loading from the level map.
    void loadObj(LayerMap* map);
    void createHero(ObjItem* marker);
    void addHeroSkill(SpriteHero* hero);
    void addBossSkill(SpriteBoss* boss);

    // Frame.
    bool logicUpdate(float dt) override;
    void update(float dt) override;
    void limitBound();
    void refreshGameTime(float dt);
    void refreshData() override;

    // Fields and camera.
    void activateFieldAction();
    void adjustLimit(float d);
    void doNextField();
    bool isCurSFHaveLive();
    void showArrows(bool show);
    void clearAllField();
    void deleteObjs();

    // Heroes.
    // The hero under the player's control; null when none.
    SpriteHero* getCurHero() const;
    // The first hero of the party that is on stage and not the current one.
    SpriteHero* getNextHero() const;
    // The current hero as a plain actor (the camera and the fields need no
    // more than that).
    SpriteBase* getCurHeroActor() const { return _curHero; }
    // Puts a hero into the party: child (z 0, tag 0), heroes and objects
    // lists; `control` makes it the current hero. createHero() goes through
    // here after it has made and placed the hero.
    void addHero(SpriteBase* hero, bool control);
    void exchangeHero();
    void exchangeHeroFocus();
    void UIDataExchangeHeroInfo();

    // End of the level.
    void judgChallengeFail();
    void showFailView();
    void totalResult();
    void showWinGift(float dt);
    void showTransfer();
    void saveData();
    void setFuHuo();

    // Attack collision and hit effects (GameRun_attack.cpp).
    void attCollision(SpriteBase* attacker, float factor, int kind);
    SpriteBase* getViewEnemy(SpriteHero* hero);
    void makeHurtEffe();
    void setHurtEffe(engine::Vec2 pos, int dir);
    void ShangHaiEffe();
    void heroHurtNumber(int value, engine::Vec2 pos);
    void VibrationScreen(int amplitude);
    void setSkillShowPause(bool pause);
    void addBlankScreenFrame(int frames);
    void bgVisible(bool visible);
    void judBlankScreenHideShow();

    // Drops and experience (GameRun_drops.cpp); positions are the dead
    // enemy's.
    void dropMoney(engine::Vec2 pos);
    void dropEquip(engine::Vec2 pos);
    void dropGoods(engine::Vec2 pos);
    void addHeroExp(SpriteBase* victim);
    void addExpAction(int value, engine::Vec2 pos);
    void addMoneyAction(int value, engine::Vec2 pos);

    // Accessors.
    GameScene* getGameScene() const { return _scene; }
    LayerMap* getMapLayer() const { return _mapLayer; }
    engine::Size getVisibleSize() const { return _visibleSize; }
    bool getIsCameraMoving() const { return _isCameraMoving; }
    void setIsCameraMoving(bool on) { _isCameraMoving = on; }
    int getDropEquipCount() const { return _dropEquipCount; }
    void setDropEquipCount(int count) { _dropEquipCount = count; }
    SpriteField* getCurField() const { return _curField; }
    void setCurField(SpriteField* field) { _curField = field; }
    SpriteTransfer* getTransfer() const { return _transfer; }
    // Heroes of the party in creation order (one or two). Every element is a
    // hero (class id 0): static_cast<SpriteHero*> to use it as one.
    engine::RefVector<SpriteBase>& getHeroVector() { return _heroVector; }
    // Every battle object the controller drives.
    engine::RefVector<SpriteBase>& getObjVector() { return _objVector; }
    // Objects to take out of the scene at the next frame.
    engine::RefVector<SpriteBase>& getRemoveVector() { return _removeVector; }
    void addRemoveObj(SpriteBase* obj);
    // The hit-spark pool; its elements are effect objects (Effe).
    engine::RefVector<SpriteBase>& getHurtEffeVector() { return _hurtEffeVector; }
    int getHurtEffeIndex() const { return _hurtEffeIndex; }

protected:
    explicit GameRun(GameScene* scene);
    // Adds an object as a child and to the objects list.
    void addObj(SpriteBase* obj, int z, int tag);

    engine::Size _visibleSize;
    engine::RefVector<SpriteBase> _hurtEffeVector;
    int _hurtEffeIndex = 0;
    bool _isCameraMoving = false;
    int _dropEquipCount = 0;
    SpriteBase* _curHero = nullptr;  // a hero, also in _heroVector
    engine::RefVector<SpriteBase> _heroVector;
    SpriteField* _curField = nullptr;     // not owned
    SpriteTransfer* _transfer = nullptr;  // not owned; endless mode only
    GameScene* _scene = nullptr;
    engine::RefVector<SpriteBase> _objVector;
    engine::RefVector<SpriteBase> _removeVector;
    LayerMap* _mapLayer = nullptr;
};
