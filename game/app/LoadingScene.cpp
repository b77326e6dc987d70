/*
 * Builds a load list for the chosen scene id, takes its entries one at a time, and replaces itself
 * with the next scene once the last is counted. init runs initData before initView because the
 * battle list is built from the map that initData stores in GameScene::_maplayer. Once the screen
 * shows, update starts an entry when _started equals _finished, and entryFinished ends it, usually
 * from a loader callback. Decoding ahead runs in parallel but counts nothing. An entry that fails
 * to load is still counted, so a lost picture cannot hold the screen.
 */
#include "app/LoadingScene.h"

#include "app/GameScene.h"
#include "app/PlaceholderScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "data/GameData.h"
#include "data/ReadData.h"
#include "data/UIAction.h"
#include "engine/armature/armature_library.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"
#include "map/LayerMap.h"

namespace {

bool armatureExists(const std::string& base) {
    auto& fs = engine::FileSystem::instance();
    return fs.isFileExist(base + ".ExportJson") || fs.isFileExist(base + ".csb");
}

void appendArmature(std::vector<pathType>& list, const std::string& path) {
    list.push_back({path, pathType::kArmature});
}

// Returns null for an id outside 0 to 2; buildLoadList then adds that hero's skill word but no
// hero armature.
const char* heroArmature(int id) {
    switch (id) {
        case 0:
            return "hero/wukong/wukong";
        case 1:
            return "hero/longnv/longnv";
        case 2:
            return "hero/tangseng/tangseng";
        default:
            return nullptr;
    }
}

}  // namespace

// Returns null when init fails, as it does for a level map that cannot be read, so callers must
// test the result. The scene comes back autoreleased: a caller that keeps it must retain it or
// pass it to the director.
LoadingScene* LoadingScene::createScene(int id) {
    auto* scene = new LoadingScene();
    if (!scene->init(id)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

LoadingScene::~LoadingScene() = default;

bool LoadingScene::init(int id) {
    // A plain scene: the loading screen takes no keys.
    if (!engine::Scene::init()) return false;
    setName("LoadingScene");
    _sceneId = id;
    engine::AudioEngine::instance().pauseBackgroundMusic();
    if (engine::ui::Widget* root = engine::ui::LayoutReader::load("uiloadingScene.csb")) {
        _rootNode = root;
        addChild(root);
        _percentText = engine::ui::findByTag<engine::ui::Text>(root, kTagPercent);
        _loadingBar = engine::ui::findByTag<engine::ui::LoadingBar>(root, kTagBar);
        root->setVisible(false);
    }
    initData();
    // initData returns nothing and reports failure through this flag. Leaving before initView
    // matters, because initView pops the scene stack and would take the pause screen off a battle
    // that is to stay as it was.
    if (_mapMissing) {
        // The level cannot be played: the caller stays where it is.
        engine::AudioEngine::instance().resumeBackgroundMusic();
        return false;
    }
    initView();
    refreshData();
    return true;
}

void LoadingScene::initData() {
    GameData::getInstance()->readSystemVariates();
    Audio::getInstance()->clearSoundCount();
    // RGBA4444 takes two bytes a pixel, so a 1024 by 1024 picture needs 2 MB rather than the 4 MB
    // of four bytes a pixel. It is set before the list's pictures are requested so that they are
    // created with it.
    if (!GlobalsData::_isGaoQing)
        engine::TextureCache::instance().setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    ReadData::getInstance();
    GameData::getInstance();
    if (_sceneId == 0) {
        // Read the new map before dropping the old one, so that a map that
        // cannot be read leaves the running battle (if any) intact.
        LayerMap* map = LayerMap::create(0, 0);
        if (!map) {
            engine::logError("loading: level %d cannot be opened (%s); staying on the current scene",
                             GlobalsData::_curLevel,
                             LayerMap::mapFileForLevel(GlobalsData::_curLevel).c_str());
            _mapMissing = true;
            return;
        }
        map->retain();
        if (GameScene::_maplayer) GameScene::_maplayer->release();
        GameScene::_maplayer = map;
    } else if (GameScene::_maplayer) {
        GameScene::_maplayer->release();
        GameScene::_maplayer = nullptr;
    }
}

// Duplicates stay: two map objects naming the same enemy give two entries, both counted in the
// percentage. Names taken from the map are added only when their description exists, whereas the
// fixed names go in unchecked and are skipped at their turn if nothing is found.
std::vector<pathType> LoadingScene::buildLoadList(int sceneId) {
    std::vector<pathType> list;
    if (sceneId == 1) {
        for (const char* name :
             {"cganimation/cganimation", "lianzhianmation/lianzhianmation", "temple/temple",
              "uianmation/ZI/tx3", "uianmation/uianmation", "ui0/icon", "zdc3/zdc3", "hero/wukong/wukong",
              "hero/longnv/longnv", "hero/tangseng/tangseng"})
            appendArmature(list, name);
    } else if (sceneId == 0) {
        if (LayerMap* map = GameScene::_maplayer) {
            for (ObjItem* o : map->getObjects()) {
                if (o->getClassId() == 3) {
                    // An enemy object carries up to three ids, and a negative one is passed over.
                    // The 0 in the name is a fixed character, not padding: id 2 gives
                    // enemy/enemy-03/enemy-03 and id 9 gives enemy/enemy-010/enemy-010.
                    for (int id : {o->getId0(), o->getId1(), o->getId2()}) {
                        if (id < 0) continue;
                        const std::string name = "enemy-0" + std::to_string(id + 1);
                        const std::string base = "enemy/" + name + "/" + name;
                        if (armatureExists(base)) appendArmature(list, base);
                    }
                } else if (o->getClassId() == 4) {
                    // Types count from 0 and folders from 1, so type 0 gives boss/BOSS-1/BOSS-1.
                    const std::string name = "BOSS-" + std::to_string(o->getType() + 1);
                    const std::string base = "boss/" + name + "/" + name;
                    if (armatureExists(base)) appendArmature(list, base);
                }
            }
            for (ObjType* d : map->getDecorations()) {
                if (d->getType() != 1 && d->getType() != 2) continue;
                const std::string base = "decoanim/" + d->getAnimName() + "/" + d->getAnimName();
                if (armatureExists(base)) appendArmature(list, base);
            }
        }
        for (const char* name : {"arm/dajitxanimation/dajitxanimation", "arm/shuziAnimation/shuziAnimation",
                                 "arm/shuziAnimation/hitshuziAnimation",
                                 "arm/screenanimation/screenanimation", "arm/arrowAnimation/arrowAnimation"})
            appendArmature(list, name);
        if (GlobalsData::_curFightingType == 2)
            appendArmature(list, "arm/transfergateAnimation/transfergateAnimation");
        // Writes the global, not a local copy, so the choice outlasts this call. With both ids at
        // -1 the first becomes 0, and the loop adds arm/1hskillword/1hskillword and
        // hero/wukong/wukong, then passes over the second.
        if (GlobalsData::_heroIDP01 < 0 && GlobalsData::_heroIDP02 < 0) GlobalsData::_heroIDP01 = 0;
        for (int id : {GlobalsData::_heroIDP01, GlobalsData::_heroIDP02}) {
            if (id < 0) continue;
            const std::string word = std::to_string(id + 1) + "hskillword";
            appendArmature(list, "arm/" + word + "/" + word);
            if (const char* hero = heroArmature(id)) appendArmature(list, hero);
        }
    }
    // These five entries are added for any scene id, so the list is never empty and there is
    // always a last entry to trigger the change of scene. For id 1 they follow ten others, which
    // makes fifteen.
    appendArmature(list, "arm/d3ice/d3ice");
    list.push_back({"plist/uisound", pathType::kPlistImage});
    appendArmature(list, "arm/iconAnimation/iconAnimation");
    appendArmature(list, "arm/goodsAnimation/goodsAnimation");
    appendArmature(list, "arm/TX/TX");
    return list;
}

void LoadingScene::initView() {
    auto& director = engine::Director::instance();
    // A battle left from the pause screen has that screen pushed on top.
    if (director.getSceneStackSize() > 1) director.popToRootScene();
    _loadList = buildLoadList(_sceneId);
    // The whole list is known now: its armature descriptions are read side
    // by side on the workers from here on, while the screen fades in and
    // the entries are then taken one at a time.
    std::vector<std::string> descriptions;
    // _found is keyed by position in _loadList, so the list must not be reordered or cut after
    // this call, or startEntry would load another entry's files.
    _pictures = picturesOf(_loadList, &descriptions, &_found);
    engine::ArmatureLibrary::instance().prefetchDescriptions(descriptions);
    if (GameData::getInstance()->getSystemVariates()[0] == 4) {
        initGuoChangText();
    } else {
        // Updates are scheduled inside the callback, so no entry starts before the screen is
        // shown. Without a layout showRootNode just returns and loading still begins.
        scheduleOnce(
            [this](float dt) {
                showRootNode(dt);
                scheduleUpdate();
            },
            0.f, "showRootNode");
    }
}

void LoadingScene::showRootNode(float) {
    if (!_rootNode) return;
    _rootNode->setVisible(true);
    if (_percentText) _percentText->setVisible(true);
    if (engine::Node* fade = engine::ui::findNodeByTag(_rootNode, kTagFadeIn)) {
        fade->setOpacity(0);
        fade->runAction(engine::FadeIn::create(0.5f));
    }
}

void LoadingScene::initGuoChangText() {
    for (int k = 1; k <= 3; ++k) {
        engine::Sprite* line = engine::Sprite::create("image/cgz-" + std::to_string(k) + ".png");
        if (!line) line = engine::Sprite::create();
        line->setAnchorPoint({0.f, 0.5f});
        line->setPosition({150.f, 600.f - 100.f * float(k)});
        line->setOpacity(0);
        addChild(line, 10);
        // The lines begin their fade at 0, 0.5 and 1 second. The last ends at 1 + 0.7 = 1.7
        // seconds, which is the delay used below before loading starts, so a change to these times
        // needs a change there too.
        line->runAction(engine::Sequence::create(engine::DelayTime::create(float(k - 1) * 0.5f),
                                                 engine::FadeIn::create(0.7f), nullptr));
        _guoChang[k - 1] = line;
    }
    scheduleOnce(
        [this](float dt) {
            showRootNode(dt);
            scheduleUpdate();
        },
        1.7f, "showRootNode");
}

// Integer division rounds down, so 100 appears only when everything is done: 14 of 15 gives 1400 /
// 15 = 93. A total of zero counts as complete, which also avoids dividing by zero.
int LoadingScene::percentOf(int done, int total) { return total > 0 ? done * 100 / total : 100; }

void LoadingScene::showProgress() {
    const int percent = percentOf(_finished, int(_loadList.size()));
    if (_percentText) _percentText->setString(std::to_string(percent));
    if (_loadingBar) _loadingBar->setPercent(float(percent));
}

// The single place where _finished grows, so an entry must reach it exactly once. _leaving keeps
// the change of scene from being scheduled twice, and going through the scheduler means the next
// scene is built outside the callback or update call that counted the last entry.
void LoadingScene::entryFinished() {
    ++_finished;
    showProgress();
    if (_finished >= int(_loadList.size()) && !_leaving) {
        _leaving = true;
        unscheduleUpdate();
        scheduleOnce([this](float dt) { gotoGameScene(dt); }, 0.f, "gotoGameScene");
    }
}

void LoadingScene::update(float) {
    // The endless cooldown clock is advanced by the level-select code once
    // it exists.
    if (_firstFrame) {
        _firstFrame = false;
        purgeAndPrefetch();
    }
    // Equal counts mean nothing is in flight. With 3 started and 3 finished, _started becomes 4
    // and entry 3 begins; the test then fails until _finished reaches 4. An entry with nothing to
    // load may finish inside startEntry, and the next one then waits for the next frame.
    if (_started == _finished && _finished < int(_loadList.size())) {
        ++_started;
        startEntry(_loadList[size_t(_finished)]);
    }
    if (_loadingBar) _loadingBar->setPercent(float(percentOf(_finished, int(_loadList.size()))));
}

std::vector<std::string> LoadingScene::picturesOf(
    const std::vector<pathType>& list, std::vector<std::string>* descriptions,
    std::unordered_map<size_t, engine::ArmatureLibrary::Resources>* found) {
    std::vector<std::string> pictures;
    for (size_t i = 0; i < list.size(); ++i) {
        const pathType& e = list[i];
        switch (e.type) {
            case pathType::kImage:
                pictures.push_back(e.path);
                break;
            case pathType::kPlistImage:
                pictures.push_back(e.path + ".png");
                break;
            case pathType::kArmature: {
                auto res = engine::ArmatureLibrary::findResources(e.path, kArmaturePairs);
                // Stored even when nothing was found, so startEntry reuses the answer, whichever
                // it is.
                if (found) (*found)[i] = res;
                if (!res.found()) break;
                if (descriptions) descriptions->push_back(res.description);
                for (const auto& pair : res.pairs) pictures.push_back(pair.first);
                break;
            }
            default:
                break;
        }
    }
    return pictures;
}

void LoadingScene::purgeAndPrefetch() {
    auto& textures = engine::TextureCache::instance();
    // Pictures the next scene loads again stay decoded through the purge:
    // held here until it is built, they never add to what it needs anyway.
    for (const std::string& p : _pictures)
        if (engine::Texture* t = textures.getTextureForKey(p)) _kept.emplace_back(t);
    // Frames go first, so that a texture held only by unused frames can be dropped in the same
    // purge. The references in _kept must already be taken by now, since they mark those textures
    // as used.
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    textures.removeUnusedTextures();
    // The list's pictures are decoded side by side on the workers while the
    // entries are taken one at a time. Pictures that only have their size
    // read (decode on demand) need no head start.
    if (!textures.isDecodeOnDemand()) {
        // The null callback means nobody is told: the picture only lands in the cache, and the
        // entry's own request in startEntry does the counting.
        for (const std::string& p : _pictures)
            if (!textures.getTextureForKey(p)) textures.addImageAsync(p, nullptr);
    }
}

void LoadingScene::startEntry(const pathType& entry) {
    // Each callback is for the entry in flight; anything else (a late
    // answer for an entry already counted, or for a scene that is gone) is
    // dropped so the count can never run ahead.
    std::weak_ptr<bool> alive = _alive;
    const int index = _finished;
    // alive is tested first because _finished must not be read once the scene is destroyed.
    auto current = [this, alive, index] { return !alive.expired() && index == _finished; };
    auto& textures = engine::TextureCache::instance();
    switch (entry.type) {
        case pathType::kImage:
            textures.addImageAsync(entry.path, [this, current](engine::Texture* t) {
                if (current()) imageAsyncCallback(t);
            });
            break;
        case pathType::kPlistImage:
            textures.addImageAsync(entry.path + ".png", [this, current](engine::Texture* t) {
                if (current()) plistImageAsyncCallback(t);
            });
            break;
        case pathType::kPvr:
            textures.addImageAsync(entry.path + ".pvr.ccz", [this, current](engine::Texture* t) {
                if (current()) pvrPlistImageAsyncCallback(t);
            });
            break;
        case pathType::kArmature: {
            _pendingPairs = 0;
            // One callback per image pair; a description without any pair gets
            // one description-only request, so it cannot stall the loading.
            auto onRequest = [this, current](bool) {
                if (current()) jsonAsyncCallback(0.f);
            };
            auto& library = engine::ArmatureLibrary::instance();
            auto found = _found.find(size_t(index));
            int requests = found != _found.end()
                               ? library.loadResourcesAsync(found->second, entry.path, onRequest)
                               : library.loadResourcesAsync(entry.path, onRequest, kArmaturePairs);
            if (requests == 0) {
                entryFinished();  // no description: skipped, still counted
                return;
            }
            // Set after the request call returns, so the callbacks are expected to come later than
            // this line. jsonAsyncCallback counts down from here, whether a request succeeded or
            // not: with 3 requests, the third answer ends the entry.
            _pendingPairs = requests;
            break;
        }
        default:
            engine::logError("loading: unknown entry kind %d for %s", entry.type, entry.path.c_str());
            entryFinished();
            break;
    }
}

void LoadingScene::imageAsyncCallback(engine::Texture*) { entryFinished(); }

void LoadingScene::plistImageAsyncCallback(engine::Texture* texture) {
    if (_finished < int(_loadList.size())) {
        const std::string plist = _loadList[size_t(_finished)].path + ".plist";
        if (texture)
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plist, texture);
        else
            engine::logError("loading: picture for %s missing", plist.c_str());
    }
    entryFinished();
}

void LoadingScene::pvrPlistImageAsyncCallback(engine::Texture*) { entryFinished(); }

void LoadingScene::jsonAsyncCallback(float) {
    if (--_pendingPairs <= 0) {
        _pendingPairs = 0;
        entryFinished();
    }
}

void LoadingScene::gotoGameScene(float) {
    UIAction::setActionCountZero();
    engine::Scene* next = nullptr;
    if (_sceneId == 1) {
        // The hub is not built yet: the title placeholder stands in for it.
        next = PlaceholderScene::create();
    } else if (_sceneId == 0) {
        next = GameScene::createScene();
    } else {
        return;
    }
    if (!next) {
        engine::logError("loading: the next scene could not be built");
        return;
    }
    _kept.clear();  // the next scene holds what it uses
    engine::Director::instance().replaceScene(next, 1.f);
}
