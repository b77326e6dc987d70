#pragma once
// The scene in which a level is played. It stacks the battle layers in a
// fixed order (the world layers inside a grid node that can be shaken and
// scaled as one, the screen-fixed layers above it), holds the process-wide
// battle globals, drives every layer once a frame in a fixed order and makes
// the parallax layers follow the camera.
//
// Layers (z-order, parent): grid node (-1, scene); far (-1), background (0),
// battle controller (1), foreground (3) inside the grid node; effect (4),
// HUD (5), result (6), failure (7), card (8), script runner (10) on the scene.

#include "app/SceneBase.h"
#include "engine/core/math.h"

namespace engine {
class GridNode;
}

class LayerMap;
class LayerFar;
class LayerBg;
class LayerFg;
class GameRun;
class LayerEffe;
class LayerUiData;
class LayerSucceed;
class LayerFail;
class LayerCard;
class Script;

class GameScene : public SceneBase {
public:
    static constexpr int kZGridNode = -1;
    static constexpr int kZFar = -1;
    static constexpr int kZBg = 0;
    static constexpr int kZGameRun = 1;
    static constexpr int kZFg = 3;
    static constexpr int kZEffe = 4;
    static constexpr int kZUiData = 5;
    static constexpr int kZSucceed = 6;
    static constexpr int kZFail = 7;
    static constexpr int kZCard = 8;
    static constexpr int kZScript = 10;

    // The loaded level map; set by the loading scene before the scene exists.
    static LayerMap* _maplayer;
    static engine::Size visibleSize;
    static engine::Size _MapContenSize;
    // World bounds: (0, 0, map width, map height); the fields narrow them.
    static engine::Rect limitRect;
    static engine::Rect CameraRect;
    static bool _isWin;
    static bool _isFail;
    // Run statistics; reset by the battle controller's initData().
    static float gameTime;
    static float _hpper;
    static int _SwingCount;
    static int _MaxLianJi;
    // Current hit chain; reset by initData().
    static int _zhanCount;
    static int _shanghaiCount;
    static int _sumWaveNum;
    static int _activateWaveCount;
    // Endless run counters; reset when the hub starts, kept between the
    // levels of one endless run.
    static int _endlessWaveCount;
    static int _endlessBossCount;

    // Endless mode: the levels a run may jump to. Level 0 stands twice, 5
    // and 11 never.
    static constexpr int kEndlessPickCount = 15;
    static const int kEndlessPick[kEndlessPickCount];
    // The entry of the pick table for a non-negative random number.
    static int endlessLevelFor(long random);

    static GameScene* createScene();
    GameScene() = default;
    ~GameScene() override;

    bool init() override;
    static void initData();
    void initView();
    void loadObj();
    void update(float dt) override;
    void limitBound();
    void refreshData() override;
    void onEnter() override;
    void onExit() override;
    // Keys that drive a battle control (arrows, jump, attack, ...) belong to
    // the joystick; only the others (Back) may ask for the exit dialog.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    void callEffe(int type, bool on);
    bool scanScript(LayerBase* layer) override;
    bool setAllPageBtn(bool on) override;

    void setShowLayerSucceed(bool show);
    void setShowLayerFail(bool show);
    void setShowLayerCard(bool show);
    void setShowLayerFar(bool show);
    void setShowLayerBg(bool show);
    void setShowGameRun(bool show);
    void setShowLayerFg(bool show);
    void setShowLayerEffe(bool show);
    void setShowLayerMap(bool show);
    void setShowLayerUiData(bool show);
    void setShowGridNodeTarget(bool show);

    LayerFar* getLayerFar() const { return _layerFar; }
    LayerBg* getLayerBg() const { return _layerBg; }
    GameRun* getGameRun() const { return _gameRun; }
    LayerFg* getLayerFg() const { return _layerFg; }
    LayerEffe* getLayerEffe() const { return _layerEffe; }
    LayerMap* getLayerMap() const { return _maplayer; }
    LayerUiData* getLayerUiData() const { return _layerUiData; }
    LayerSucceed* getLayerSucceed() const { return _layerSucceed; }
    LayerFail* getLayerFail() const { return _layerFail; }
    LayerCard* getCardLayer() const { return _layerCard; }
    engine::GridNode* getGridNodeTarget() const { return _gridNodeTarget; }
    bool getPageBtn() const { return _pageBtn; }

    // Revive: hides the failure layer and revives every hero.
    void setFuHuo();
    // Back to the hub (through the loading scene).
    void gotoGameUI(float dt);
    // On to the level in GlobalsData::_curLevel; in the endless mode first
    // picks the next random level.
    void gotoTransferScene(float dt);

protected:
    engine::GridNode* _gridNodeTarget = nullptr;
    LayerFar* _layerFar = nullptr;
    LayerBg* _layerBg = nullptr;
    GameRun* _gameRun = nullptr;
    LayerFg* _layerFg = nullptr;
    LayerEffe* _layerEffe = nullptr;
    LayerUiData* _layerUiData = nullptr;
    LayerSucceed* _layerSucceed = nullptr;
    LayerFail* _layerFail = nullptr;
    LayerCard* _layerCard = nullptr;
    bool _pageBtn = true;
};
