#pragma once
// Every change between the hub and a battle passes through here. Towards a
// battle (id 0) it reads the level map first; then it loads, one entry at a
// time through the engine's asynchronous loaders, the pictures, frame sheets
// and armatures the next scene needs, shows whole-percent progress, and when
// the last has arrived builds the next scene and fades over to it.
//
// The hub does not exist yet: loading towards it (id 1) ends on the
// placeholder title scene.

#include <string>
#include <unordered_map>
#include <vector>

#include "app/SceneBase.h"
#include "engine/armature/armature_library.h"
#include "engine/core/ref.h"

namespace engine {
class Sprite;
class Texture;
namespace ui {
class Text;
class LoadingBar;
}  // namespace ui
}  // namespace engine

class LayerMap;

// One entry of the load list.
struct pathType {
    enum Kind { kImage = 0, kPlistImage = 1, kPvr = 2, kArmature = 3 };
    std::string path;  // kinds 1..3 without extension
    int type = 0;
};

class LoadingScene : public SceneBase {
public:
    static constexpr int kTagPercent = 24;
    static constexpr int kTagBar = 25;
    static constexpr int kTagFadeIn = 16;
    static constexpr int kArmaturePairs = 4;

    static LoadingScene* createScene(int id);
    static LoadingScene* createScene() { return createScene(1); }
    ~LoadingScene() override;

    using SceneBase::init;
    bool init(int id);
    void initData();
    void initView();
    void refreshData() override {}
    void showRootNode(float dt);
    void initGuoChangText();
    void update(float dt) override;
    void imageAsyncCallback(engine::Texture* texture);
    void plistImageAsyncCallback(engine::Texture* texture);
    void pvrPlistImageAsyncCallback(engine::Texture* texture);
    void jsonAsyncCallback(float dt);
    void gotoGameScene(float dt);

    int getSceneId() const { return _sceneId; }
    void setSceneId(int id) { _sceneId = id; }
    const std::vector<pathType>& getLoadList() const { return _loadList; }
    int getStarted() const { return _started; }
    int getFinished() const { return _finished; }
    // The load list for a scene id (the battle list reads the map in
    // GameScene::_maplayer and the chosen heroes, fixing the leader to hero
    // 0 when none is chosen).
    static std::vector<pathType> buildLoadList(int sceneId);
    // The pictures a load list asks for, armature pairs included, and (when
    // given) the armature descriptions it reads.
    // `found` (when given) receives the files of each armature entry, by
    // its index in the list.
    static std::vector<std::string> picturesOf(
        const std::vector<pathType>& list, std::vector<std::string>* descriptions = nullptr,
        std::unordered_map<size_t, engine::ArmatureLibrary::Resources>* found = nullptr);
    // Whole percent of `done` out of `total`.
    static int percentOf(int done, int total);
    // True when the level map could not be read: the scene then goes back
    // to where it came from instead of loading.
    bool isMapMissing() const { return _mapMissing; }

protected:
    LoadingScene() = default;
    void startEntry(const pathType& entry);
    // First frame: drops the sprite frames and textures nothing uses (except
    // pictures the list loads again), then starts decoding the list's
    // pictures ahead (its descriptions are read ahead from initView on).
    void purgeAndPrefetch();
    void showProgress();
    void entryFinished();

    int _sceneId = 1;
    std::vector<pathType> _loadList;
    int _started = 0;
    int _finished = 0;
    int _pendingPairs = 0;
    bool _firstFrame = true;
    bool _mapMissing = false;
    bool _leaving = false;
    engine::Node* _rootNode = nullptr;
    engine::ui::Text* _percentText = nullptr;
    engine::ui::LoadingBar* _loadingBar = nullptr;
    engine::Sprite* _guoChang[3] = {nullptr, nullptr, nullptr};
    std::vector<engine::RefPtr<engine::Texture>> _kept;
    std::vector<std::string> _pictures;  // what the list loads
    // Armature files found at the first frame, so entries need not look
    // for them on disk again.
    std::unordered_map<size_t, engine::ArmatureLibrary::Resources> _found;
    // Callbacks that arrive after the scene is gone are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
