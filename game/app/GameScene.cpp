/*
 * Builds a playable level out of separate layers and keeps them in step. init() sets up physics,
 * resets the level's static state and then builds the layers, so _maplayer has to be set
 * beforehand for the level to have bounds and objects. From then on update() passes each frame to
 * the layers and ends with the camera limits. gotoGameUI() and gotoTransferScene() lead out of the
 * battle: they save the pickups and replace this scene with a loading scene. The static members
 * outlive the scene, which lets an endless run carry its counters from level to level.
 */
#include "app/GameScene.h"

#include "app/Create.h"
#include "app/LoadingScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "battle/GameEpheData.h"
#include "battle/GameRun.h"
#include "battle/Joystick.h"
#include "battle/LayerEffe.h"
#include "battle_ui/LayerCard.h"
#include "battle_ui/LayerFail.h"
#include "battle_ui/LayerSucceed.h"
#include "battle_ui/LayerUiData.h"
#include "data/GameData.h"
#include "data/UIAction.h"
#include "engine/core/director.h"
#include "engine/core/physics.h"
#include "engine/core/random.h"
#include "engine/render/grid_node.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "map/LayerBg.h"
#include "map/LayerFar.h"
#include "map/LayerFg.h"
#include "map/LayerMap.h"
#include "platform/TDSendData.h"
#include "script/Script.h"

LayerMap* GameScene::_maplayer = nullptr;
engine::Size GameScene::visibleSize;
engine::Size GameScene::_MapContenSize;
engine::Rect GameScene::limitRect;
engine::Rect GameScene::CameraRect;
bool GameScene::_isWin = false;
bool GameScene::_isFail = false;
float GameScene::gameTime = 0.f;
float GameScene::_hpper = 0.f;
int GameScene::_SwingCount = 0;
int GameScene::_MaxLianJi = 0;
int GameScene::_zhanCount = 0;
int GameScene::_shanghaiCount = 0;
int GameScene::_sumWaveNum = 0;
int GameScene::_activateWaveCount = 0;
int GameScene::_endlessWaveCount = 0;
int GameScene::_endlessBossCount = 0;

const int GameScene::kEndlessPick[GameScene::kEndlessPickCount] = {0, 1,  2,  3,  4,  6,  7, 8,
                                                                   9, 10, 12, 13, 14, 15, 0};

// The remainder picks the table entry: 5 gives level 6, 14 gives level 0, and 16 wraps to entry 1,
// level 1.
int GameScene::endlessLevelFor(long random) {
    if (random < 0) random = -random;
    return kEndlessPick[random % kEndlessPickCount];
}

GameScene* GameScene::createScene() { return createWithInit<GameScene>(); }

// Sprite frames are dropped before textures, because a cached frame can keep its texture in use.
// The last call is the counterpart of onLevelBegin() in initData().
GameScene::~GameScene() {
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    engine::TextureCache::instance().removeUnusedTextures();
    TDSendData::endTDSendData();
}

bool GameScene::init() {
    if (!SceneBase::init()) return false;
    // A physics world without gravity, stepped by the director each frame:
    // the actors' bodies only carry their hit-box outlines.
    if (!initWithPhysics()) return false;
    if (engine::PhysicsWorld* world = getPhysicsWorld()) {
        world->setGravity(engine::Vec2(0.f, 0.f));
        world->setAutoStep(true);
    }
    setName("GameScene");
    Audio::getInstance()->playGameBGM();
    visibleSize = engine::Director::instance().getVisibleSize();
    // The static state is reset before the layers are built, so that they do not start from the
    // previous level's values. Updates are scheduled last, when the layers exist.
    initData();
    initView();
    scheduleUpdate();
    return true;
}

// Without a map the content size is zero and limitRect is empty. The endless counters are
// deliberately not reset here: they must survive the change from one level to the next.
void GameScene::initData() {
    _MapContenSize = _maplayer ? _maplayer->getMapContentSize() : engine::Size();
    limitRect = {0.f, 0.f, _MapContenSize.width, _MapContenSize.height};
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    CameraRect = {0.f, 0.f, vs.width, vs.height};
    _zhanCount = 0;
    _shanghaiCount = 0;
    _sumWaveNum = 0;
    _activateWaveCount = 0;
    _isWin = false;
    _isFail = false;
    TDSendData::getInstance()->onLevelBegin(GlobalsData::_curLevel);
}

// Creates the layers, then hides the result layers, then loads objects and refreshes. A layer that
// could not be created stays null and is skipped, which is why the other methods test each pointer
// before use.
void GameScene::initView() {
    _gridNodeTarget = engine::GridNode::create();
    _layerFar = LayerFar::create(this);
    if (_layerFar) _gridNodeTarget->addChild(_layerFar, kZFar);
    _layerBg = LayerBg::create(this);
    if (_layerBg) _gridNodeTarget->addChild(_layerBg, kZBg);
    _gameRun = GameRun::create(this);
    if (_gameRun) _gridNodeTarget->addChild(_gameRun, kZGameRun);
    _layerFg = LayerFg::create(this);
    if (_layerFg) _gridNodeTarget->addChild(_layerFg, kZFg);
    _layerEffe = LayerEffe::create(this);
    if (_layerEffe) addChild(_layerEffe, kZEffe);
    _layerUiData = LayerUiData::create(this);
    if (_layerUiData) addChild(_layerUiData, kZUiData);
    _layerSucceed = LayerSucceed::create(this);
    if (_layerSucceed) addChild(_layerSucceed, kZSucceed);
    _layerFail = LayerFail::create(this);
    if (_layerFail) addChild(_layerFail, kZFail);
    _layerCard = LayerCard::create(this);
    if (_layerCard) addChild(_layerCard, kZCard);
    // Added after the HUD and result layers but still placed beneath them, since its z-order of -1
    // decides and not the order of the calls.
    addChild(_gridNodeTarget, kZGridNode);
    if (Script* script = createWithInit<Script>()) {
        addChild(script, kZScript);
        setLayerScript(script);
    }
    // Hiding goes through the setters, which play a sound only when showing, so a level starts
    // without the win or fail sound.
    setShowLayerFail(false);
    setShowLayerSucceed(false);
    setShowLayerCard(false);
    // Objects need the layers in place, and the refresh comes last so that it sees the loaded
    // objects.
    loadObj();
    refreshData();
}

// Each decoration record is offered to both the background and the foreground layer, while the
// battle controller receives the whole map. Without a map nothing is loaded.
void GameScene::loadObj() {
    if (!_maplayer) return;
    for (ObjType* record : _maplayer->getDecorations()) {
        if (_layerBg) _layerBg->loadObj(record);
        if (_layerFg) _layerFg->loadObj(record);
    }
    if (_gameRun) _gameRun->loadObj(_maplayer);
}

void GameScene::update(float dt) {
    // The endless cooldown clock belongs to the level-select code and is
    // advanced there once it exists.
    Audio::getInstance()->updateSound(dt);
    if (_layerFar) _layerFar->logicUpdate(dt);
    if (_layerBg) _layerBg->logicUpdate(dt);
    if (_gameRun) _gameRun->logicUpdate(dt);
    if (_layerFg) _layerFg->logicUpdate(dt);
    if (_layerEffe) _layerEffe->logicUpdate(dt);
    if (_layerUiData) _layerUiData->logicUpdate(dt);
    if (_layerSucceed) _layerSucceed->logicUpdate(dt);
    if (_layerFail) _layerFail->logicUpdate(dt);
    if (_layerCard) _layerCard->logicUpdate(dt);
    if (_scriptLayer) _scriptLayer->logicUpdate(dt);
    // Comes after all the logic updates, so that the camera limits apply to this frame's movement.
    limitBound();
}

// The controller's own limit runs first because it may change the position. Reading x afterwards
// gives the far, background and foreground layers the corrected value in the same frame; read
// earlier, they could lag behind.
void GameScene::limitBound() {
    if (!_gameRun) return;
    _gameRun->limitBound();
    const float x = _gameRun->getPositionX();
    if (_layerFar) _layerFar->limitBound(x);
    if (_layerBg) _layerBg->limitBound(x);
    if (_layerFg) _layerFg->limitBound(x);
}

void GameScene::refreshData() {
    if (_layerFar) _layerFar->refreshData();
    if (_layerBg) _layerBg->refreshData();
    if (_gameRun) _gameRun->refreshData();
    if (_layerFg) _layerFg->refreshData();
    if (_layerEffe) _layerEffe->refreshData();
    if (_layerUiData) _layerUiData->refreshData();
    if (_layerSucceed) _layerSucceed->refreshData();
    if (_layerFail) _layerFail->refreshData();
    if (_layerCard) _layerCard->refreshData();
}

void GameScene::onEnter() { SceneBase::onEnter(); }
void GameScene::onExit() { SceneBase::onExit(); }

void GameScene::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    // Only filled in by the lookup; what counts here is whether the key belongs to a control at
    // all.
    HeroControl control;
    if (ControlKeys::instance().controlOf(key, &control)) return;
    SceneBase::onKeyReleased(key, event);
}

void GameScene::callEffe(int type, bool on) {
    if (_layerEffe) _layerEffe->callEffe(type, on);
}

bool GameScene::scanScript(LayerBase* layer) {
    // The runner's UI-script scan arrives with the script system.
    (void)layer;
    return true;
}

// The result is true when the request was refused because a UI action is still running; the
// buttons and _pageBtn then keep their state. False means the change was applied.
bool GameScene::setAllPageBtn(bool on) {
    if (UIAction::isActionIng()) return true;
    _pageBtn = on;
    if (_layerUiData) _layerUiData->setShowAllBtn(on);
    return false;
}

// The sound and the opening animation belong to showing only, so each call with true starts them
// again.
void GameScene::setShowLayerSucceed(bool show) {
    if (!_layerSucceed) return;
    _layerSucceed->setVisible(show);
    if (show) {
        Audio::getInstance()->playUISound(2);
        _layerSucceed->showSucceedAction();
    }
}

void GameScene::setShowLayerFail(bool show) {
    if (!_layerFail) return;
    _layerFail->setVisible(show);
    if (show) Audio::getInstance()->playUISound(3);
}

void GameScene::setShowLayerCard(bool show) {
    if (_layerCard) _layerCard->setVisible(show);
    // Showing the cards hides the result; hiding them does not bring it back.
    if (show && _layerSucceed) _layerSucceed->setVisible(false);
}

namespace {
// Accepts null, so the setters below also work for a layer that was not created or a map that is
// not loaded.
void showNode(engine::Node* node, bool show) {
    if (node) node->setVisible(show);
}
}  // namespace

void GameScene::setShowLayerFar(bool show) { showNode(_layerFar, show); }
void GameScene::setShowLayerBg(bool show) { showNode(_layerBg, show); }
void GameScene::setShowGameRun(bool show) { showNode(_gameRun, show); }
void GameScene::setShowLayerFg(bool show) { showNode(_layerFg, show); }
void GameScene::setShowLayerEffe(bool show) { showNode(_layerEffe, show); }
void GameScene::setShowLayerMap(bool show) { showNode(_maplayer, show); }
void GameScene::setShowGridNodeTarget(bool show) { showNode(_gridNodeTarget, show); }
void GameScene::setShowLayerUiData(bool show) { showNode(_layerUiData, show); }

void GameScene::setFuHuo() {
    setShowLayerFail(false);
    if (_gameRun) _gameRun->setFuHuo();
}

// Called by both ways out before the scene is replaced, so that the pickups are written while the
// battle is still in place.
static void savePickups() { GameEpheData::getInstance()->savedToDatabase(); }

void GameScene::gotoGameUI(float) {
    savePickups();
    if (auto* next = LoadingScene::createScene(1)) engine::Director::instance().replaceScene(next, 0.f);
}

// In fighting type 2 the next level is drawn at random and overwrites _curLevel before the loading
// scene is created. In the other types _curLevel is used as the caller left it.
void GameScene::gotoTransferScene(float) {
    if (GlobalsData::_curFightingType == 2) {
        ++_endlessBossCount;
        GlobalsData::_curLevel = endlessLevelFor(engine::Random::next());
        GameData* data = GameData::getInstance();
        // Only a new best is saved: with 12 stored, reaching 12 writes nothing and 13 does.
        if (_endlessWaveCount > data->getEndlessWave()) data->saveEndlessWave(_endlessWaveCount);
    }
    savePickups();
    if (auto* next = LoadingScene::createScene(0)) engine::Director::instance().replaceScene(next, 0.f);
}
