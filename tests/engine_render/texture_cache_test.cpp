// Texture cache (sync and async), sprite frame lists and the pixel format setting.

#include <filesystem>
#include <map>

#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "render_test_util.h"

using namespace engine;
using rt::Snapshot;

namespace {

// Exercises the texture and sprite frame caches against real files in a temporary folder, and
// draws some results to compare pixels. Both caches are singletons, as are the file system and the
// director, so state carries over between tests unless the fixture or the test itself resets it.
// Asynchronous loads deliver their callbacks only when the cache is polled, waited for or ticked
// by the director's scheduler. Purging goes by who still holds an object, so the autorelease pool
// has to be drained before it is checked. Positions are design points with y pointing up, while
// the renderer has half that resolution.
const Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255);

// Adds nothing to the fixture; it gives these tests their suite name and the empty caches at start
// and end.
class CacheTest : public rt::CacheRenderTest {};

// The second addImage must return the same pointer, not an equal picture. Afterwards a is held by
// a sprite and b by nobody but the cache, so the purge takes only b.
TEST_F(CacheTest, SyncLoadIsCachedAndUnusedOnesArePurged) {
    std::string a = rt::writeSolidPng(dir, "a.png", 8, 8, kRed);
    std::string b = rt::writeSolidPng(dir, "b.png", 8, 8, kBlue);
    Texture* ta = TextureCache::instance().addImage(a);
    ASSERT_NE(ta, nullptr);
    EXPECT_EQ(TextureCache::instance().addImage(a), ta);
    EXPECT_EQ(TextureCache::instance().getTextureForKey(a), ta);
    EXPECT_EQ(ta->getPixelWidth(), 8);
    ASSERT_NE(TextureCache::instance().addImage(b), nullptr);
    RefPtr<Sprite> holder(Sprite::create(a));
    // References still waiting in the pool would count as users, so they are released before the
    // purge.
    AutoreleasePool::instance().drain();
    TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::instance().getTextureForKey(a), ta);  // a sprite still shows it
    EXPECT_EQ(TextureCache::instance().getTextureForKey(b), nullptr);
    EXPECT_EQ(TextureCache::instance().getTextureCount(), 1u);
}

// Relative names are resolved through the search paths once, then from
// memory until the search paths change.
TEST_F(CacheTest, RelativeNamesAreResolvedOnceUntilTheSearchPathsChange) {
    // The search paths are shared by the whole process, so they are saved here and put back at the
    // end.
    FileSystem& fs = FileSystem::instance();
    const std::string savedDefault = fs.getDefaultPath();
    const std::vector<std::string> savedPaths = fs.getSearchPaths();
    std::filesystem::create_directories(dir + "/first");
    std::filesystem::create_directories(dir + "/second");
    rt::writeSolidPng(dir + "/second", "pic.png", 4, 4, kBlue);
    fs.setDefaultPath(dir);
    // Only "second" has the picture at this point, so the search passes over "first" without a
    // match.
    fs.setSearchPaths({"first", "second"});
    TextureCache& cache = TextureCache::instance();

    Texture* t = cache.addImage("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPath(), dir + "/second/pic.png");
    // A picture appearing earlier in the search order is not looked for
    // again: the name keeps its first resolution.
    rt::writeSolidPng(dir + "/first", "pic.png", 2, 2, kRed);
    // With the texture still cached, addImage would return it and never reach the path lookup
    // under test.
    cache.removeAllTextures();
    t = cache.addImage("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPath(), dir + "/second/pic.png");

    // Changing the search paths forgets every resolution.
    fs.setSearchPaths({"first", "second"});
    // The list is the same as before, so it is the call itself, not a different content, that
    // drops the remembered paths.
    cache.removeAllTextures();
    t = cache.addImage("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPath(), dir + "/first/pic.png");
    EXPECT_EQ(cache.getTextureForKey("pic.png"), t);

    // A remembered file that has gone is searched for again.
    cache.removeAllTextures();
    std::filesystem::remove(dir + "/first/pic.png");
    {
        rt::LogCapture log;
        // The load that meets the missing file still fails; it is the next call that searches
        // again and reaches "second". Recovery therefore takes two calls.
        EXPECT_EQ(cache.addImage("pic.png"), nullptr);
    }
    t = cache.addImage("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPath(), dir + "/second/pic.png");

    // A name that was missing is found once the file exists.
    {
        rt::LogCapture log;
        EXPECT_EQ(cache.addImage("late.png"), nullptr);
        EXPECT_TRUE(log.contains("late.png"));
    }
    // The failed lookup above must not be remembered, because no search path changes between it
    // and the next attempt.
    rt::writeSolidPng(dir + "/second", "late.png", 2, 2, kGreen);
    EXPECT_NE(cache.addImage("late.png"), nullptr);

    cache.removeAllTextures();
    fs.setDefaultPath(savedDefault);
    fs.setSearchPaths(savedPaths);
}

// Covers the ways a request can end: loaded, joined to a load under way, already cached, file
// absent and file unreadable. Failures must call back too, with null, or a caller counting its
// loads would wait forever.
TEST_F(CacheTest, AsyncGivesExactlyOneCallbackPerRequest) {
    std::string a = rt::writeSolidPng(dir, "async_a.png", 16, 4, kRed);
    std::string b = rt::writeSolidPng(dir, "async_b.png", 4, 4, kBlue);
    std::string broken = rt::writeFile(dir, "broken.png", "this is not a picture");
    Texture* cached = TextureCache::instance().addImage(b);
    ASSERT_NE(cached, nullptr);

    // A list for each tag, so that a second delivery shows up as size 2 instead of overwriting the
    // first.
    std::map<std::string, std::vector<Texture*>> calls;
    auto request = [&](const std::string& tag, const std::string& path) {
        // The tag is captured by copy because the callback runs after request has returned.
        TextureCache::instance().addImageAsync(path, [&calls, tag](Texture* t) { calls[tag].push_back(t); });
    };
    rt::LogCapture log;
    request("a1", a);
    request("a2", a);  // already being loaded
    request("b", b);   // already cached
    request("missing", dir + "/missing.png");
    request("broken", broken);
    // Nothing is delivered inside the request itself.
    EXPECT_TRUE(calls.empty());
    // Pending counts requests, not files: the duplicate of a and the cached b are included.
    EXPECT_EQ(TextureCache::instance().getPendingAsyncCount(), 5u);
    ASSERT_TRUE(TextureCache::instance().waitForAsync(10.0));
    // Another request for a, once it is in the cache.
    request("a3", a);
    ASSERT_TRUE(TextureCache::instance().waitForAsync(10.0));
    TextureCache::instance().pollAsync();  // extra polls deliver nothing twice

    for (const char* tag : {"a1", "a2", "a3", "b", "missing", "broken"}) {
        SCOPED_TRACE(tag);
        // Indexing the map creates an empty list for a tag that was never called, so a lost
        // callback is reported as size 0.
        ASSERT_EQ(calls[tag].size(), 1u);
    }
    ASSERT_NE(calls["a1"][0], nullptr);
    // Two requests made while a was loading share one texture, and the later one gets it from the
    // cache.
    EXPECT_EQ(calls["a1"][0], calls["a2"][0]);
    EXPECT_EQ(calls["a1"][0], calls["a3"][0]);
    EXPECT_EQ(calls["a1"][0]->getPixelWidth(), 16);
    EXPECT_EQ(TextureCache::instance().getTextureForKey(a), calls["a1"][0]);
    EXPECT_EQ(calls["b"][0], cached);
    EXPECT_EQ(calls["missing"][0], nullptr);
    EXPECT_EQ(calls["broken"][0], nullptr);
    EXPECT_TRUE(log.contains("missing.png"));
    EXPECT_TRUE(log.contains("broken.png"));
    EXPECT_EQ(TextureCache::instance().getPendingAsyncCount(), 0u);

    // The async texture draws like any other.
    RefPtr<Sprite> s(Sprite::createWithTexture(calls["a1"][0]));
    s->setPosition(400, 300);
    // 16x4 becomes 64x16 design points, or 32x8 pixels on the half-size target, so the sampled
    // centre lies well inside the picture.
    s->setScale(4);
    drawFrame(s.get());
    Snapshot snap(*renderer);
    EXPECT_COLOR_NEAR(snap.at({400, 300}), kRed);
}

// Nothing here waits on or polls the cache directly; the scheduler's tick alone must bring the
// results.
TEST_F(CacheTest, AsyncCompletionsArriveThroughTheDirectorsScheduler) {
    std::string a = rt::writeSolidPng(dir, "sched.png", 4, 4, kGreen);
    int calls = 0;
    Texture* got = nullptr;
    TextureCache::instance().addImageAsync(a, [&](Texture* t) {
        ++calls;
        got = t;
    });
    // The number of ticks is bounded so that a lost callback fails the test instead of hanging it.
    // The delay gives the decoding thread time to run.
    for (int i = 0; i < 2000 && calls == 0; ++i) {
        Director::instance().getScheduler().update(0.02f);
        SDL_Delay(1);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NE(got, nullptr);
    // A texture that is already cached is also answered on a tick, not inside the call.
    TextureCache::instance().addImageAsync(a, [&](Texture*) { ++calls; });
    EXPECT_EQ(calls, 1);
    Director::instance().getScheduler().update(0.02f);
    EXPECT_EQ(calls, 2);
}

TEST_F(CacheTest, PixelFormatSettingIsRecorded) {
    std::string a = rt::writeSolidPng(dir, "fmt.png", 4, 4, kRed);
    TextureCache::instance().setDefaultPixelFormat(PixelFormat::RGBA4444);
    Texture* t = TextureCache::instance().addImage(a);
    // Restored before the first assertion, which may leave the test early, so that later tests do
    // not inherit the 4-bit setting. It also shows that the texture keeps the format in force when
    // it was loaded.
    TextureCache::instance().setDefaultPixelFormat(PixelFormat::RGBA8888);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getRequestedFormat(), PixelFormat::RGBA4444);
    // The software renderer has no 4-bit textures: kept at 8 bits, and said so.
    EXPECT_FALSE(t->isFormatHonoured());
    RefPtr<Sprite> s(Sprite::createWithTexture(t));
    s->setPosition(100, 100);
    drawFrame(s.get());
    Snapshot snap(*renderer);
    EXPECT_COLOR_NEAR(snap.at({100, 100}), kRed);
}

// A 64x64 atlas: "red" is a 32x16 piece at (0,0); "turned" is a 16x32
// picture (top half red, bottom half blue) stored turned clockwise at
// (32,0); "trimmed" is a 16x16 green piece of a 32x32 picture, offset to the
// top-right corner.
std::string writeAtlas(const std::string& dir) {
    return rt::writePng(dir, "atlas.png", 64, 64, [](int x, int y) {
        if (y < 16 && x < 32) return kRed;
        // The 16x32 picture takes up 32x16 here, x from 32 to 63. Turning it clockwise moves its
        // top edge to the right, so the red half starts at x = 48.
        if (y < 16 && x >= 32) return x >= 48 ? kRed : kBlue;  // turned: its top is on the right
        if (y >= 16 && y < 32 && x < 16) return kGreen;
        return Color4B(0, 0, 0, 0);
    });
}

// The frame of "turned" gives its upright size, 16x32, although it covers 32x16 in the atlas. The
// offset of "trimmed" is measured between centres with y up: (32 - 16) / 2 = 8 on both axes puts
// the piece in the top-right corner. %EXTRA% sits inside the frames dictionary, so whatever
// replaces it must be whole key and dict pairs.
const char* kAtlasList = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>red</key>
    <dict><key>frame</key><string>{{0,0},{32,16}}</string></dict>
    <key>turned</key>
    <dict>
      <key>frame</key><string>{{32,0},{16,32}}</string>
      <key>rotated</key><true/>
    </dict>
    <key>trimmed</key>
    <dict>
      <key>frame</key><string>{{0,16},{16,16}}</string>
      <key>offset</key><string>{8,8}</string>
      <key>sourceSize</key><string>{32,32}</string>
      <key>rotated</key><false/>
    </dict>
    %EXTRA%
  </dict>
  <key>metadata</key>
  <dict><key>textureFileName</key><string>atlas.png</string><key>format</key><integer>2</integer></dict>
</dict>
</plist>)";

std::string atlasList(const std::string& extra) {
    std::string s = kAtlasList;
    // 7 is the length of the placeholder. The placeholder must be present, since replace throws
    // when given the position of a failed find.
    s.replace(s.find("%EXTRA%"), 7, extra);
    return s;
}

// Follows one list from loading through drawing and purging to removal. The list is added without
// a picture path, so the atlas is found through the textureFileName in its metadata.
TEST_F(CacheTest, SpriteFramesFromAnAtlasList) {
    writeAtlas(dir);
    std::string list = rt::writeFile(dir, "atlas.plist", atlasList(""));
    auto& frames = SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile(list));
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(list));
    EXPECT_EQ(frames.getSpriteFrameCount(), 3u);
    SpriteFrame* turned = frames.getSpriteFrameByName("turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOriginalSize(), Size(16, 32));

    // Each row samples one point of a sprite centred on (300, 300). "red" spans y 268 to 332, so
    // 340 falls outside it and shows the clear colour. "trimmed" spans 236 to 364 both ways with
    // green only from 300 up, so (340, 340) is green and (260, 260) is transparent.
    struct Case {
        const char* frame;
        Vec2 point;
        Color4B expected;
    };
    // Sprites at (300, 300), scaled 4x.
    const Case cases[] = {
        {"red", {300, 300}, kRed},       {"red", {300, 340}, kBlack},      // 128x64 on screen
        {"turned", {300, 340}, kRed},    {"turned", {300, 260}, kBlue},    // 64x128, top red
        {"turned", {340, 300}, kBlack},  {"trimmed", {340, 340}, kGreen},  // top-right quarter
        {"trimmed", {260, 260}, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " at " + std::to_string(int(c.point.x)) + "," +
                     std::to_string(int(c.point.y)));
        RefPtr<Sprite> s(Sprite::createWithSpriteFrameName(c.frame));
        ASSERT_TRUE(s);
        s->setPosition(300, 300);
        s->setScale(4);
        drawFrame(s.get());
        Snapshot snap(*renderer);
        EXPECT_COLOR_NEAR(snap.at(c.point), c.expected);
    }
    RefPtr<Sprite> t(Sprite::createWithSpriteFrameName("trimmed"));
    // The content size is that of the untrimmed source, not of the 16x16 piece stored in the
    // atlas.
    EXPECT_EQ(t->getContentSize(), Size(32, 32));
    EXPECT_TRUE(t->isFrameDisplayed(frames.getSpriteFrameByName("trimmed")));
    EXPECT_FALSE(t->isFrameDisplayed(frames.getSpriteFrameByName("red")));

    // Only frames nothing else holds are purged.
    RefPtr<SpriteFrame> keep(frames.getSpriteFrameByName("red"));
    AutoreleasePool::instance().drain();
    frames.removeUnusedSpriteFrames();
    // Only "red" survives. The sprite t still shows "trimmed", but that does not keep the frame
    // object in the cache.
    EXPECT_EQ(frames.getSpriteFrameCount(), 1u);
    EXPECT_NE(frames.getSpriteFrameByName("red"), nullptr);
    // The list lost frames, so adding it again restores them.
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(list));
    EXPECT_TRUE(frames.addSpriteFramesWithFile(list));
    EXPECT_EQ(frames.getSpriteFrameCount(), 3u);
    frames.removeSpriteFramesFromFile(list);
    EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
}

// Two degrees of failure: one bad frame makes the call return false but leaves the three good ones
// loaded, while a list that cannot be read or has no frames adds nothing.
TEST_F(CacheTest, BadAtlasListsAreRejectedWithALogLine) {
    writeAtlas(dir);
    struct Case {
        const char* name;
        std::string text;
        size_t framesAfter;
    };
    // The "huge" frame runs from 40 to 104 on both axes, past the edge of the 64x64 atlas.
    const Case cases[] = {
        {"outside.plist",
         atlasList("<key>huge</key><dict><key>frame</key><string>{{40,40},{64,64}}</string></dict>"), 3},
        {"garbled.plist",
         atlasList("<key>bad</key><dict><key>frame</key><string>{{1,2},{x}}</string></dict>"), 3},
        {"notxml.plist", "<plist><dict><key>frames</key>", 0},
        {"noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lists that keep their good frames leave three behind, which would spoil the count of the
        // next case.
        SpriteFrameCache::instance().removeAllSpriteFrames();
        std::string path = rt::writeFile(dir, c.name, c.text);
        rt::LogCapture log;
        // The picture is named explicitly and exists, so the fault in the list is the only reason
        // to refuse it.
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(path, dir + "/atlas.png"));
        EXPECT_TRUE(log.contains(c.name));
        EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameCount(), c.framesAfter);
    }
    rt::LogCapture log;
    // Both calls to atlasList build identical text, so the position found in one is valid in the
    // other. 9 is the length of "atlas.png".
    std::string noPicture = rt::writeFile(
        dir, "nopic.plist", atlasList("").replace(atlasList("").find("atlas.png"), 9, "gone.png"));
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(noPicture));
    EXPECT_TRUE(log.contains("gone.png"));
}

}  // namespace
