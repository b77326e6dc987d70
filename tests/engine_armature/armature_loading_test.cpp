// Reading armature descriptions (the documented example, malformed files)
// and loading them through the library, synchronously and asynchronously.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/armature/armature_reader.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// Checks how armature descriptions become usable data. The reader tests hand JSON text straight to
// readArmatureDescription and inspect its entries, error text or warnings. The ArmatureLoading
// tests go through the shared ArmatureLibrary, with relative paths resolved against this fixtures
// folder, and look at the registered data, the sprite frames and the log lines kept by LogCapture.
// Asynchronous requests are driven to their end by waitForAsync or by director steps, after which
// the test compares the callbacks that ran. The easing curves are checked apart from both, by name
// and by value.
const std::string kFixtures = std::string(JW_SOURCE_DIR) + "/tests/engine_armature/fixtures";

// Diverts the process-wide log sink into `lines` for as long as the object lives. The sink holds
// `this`, so the object has to stay where it was built, and messages logged before its
// construction are not seen.
class LogCapture {
public:
    LogCapture() {
        // setLogSink hands back the sink it replaces. That one gets nothing while the capture is
        // active, so expected errors do not reach the normal log.
        previous_ = setLogSink([this](LogLevel level, const std::string& text) {
            // Levels below Warning are dropped, so a match in `lines` proves a warning or
            // something more severe.
            if (level >= LogLevel::Warning) lines.push_back(text);
        });
    }
    // Puts the old sink back before `lines` goes away. Nested captures have to end in reverse
    // order, which block scope gives for free.
    ~LogCapture() { setLogSink(previous_); }
    // Both texts must occur in one and the same line, so a file name from one message cannot pair
    // up with a reason from another. With a single argument only `a` decides.
    bool contains(const std::string& a, const std::string& b = "") const {
        for (const auto& l : lines)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

// The library is a singleton shared by the whole process, so it is emptied before and after a
// test. Otherwise a description left by one test could hide a failed load in the next.
class ArmatureLoading : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystem::instance().setDefaultPath(kFixtures);
        ArmatureLibrary::instance().removeAll();
    }
    void TearDown() override {
        // Requests still under way have to finish first. Emptying the library before that could
        // let a late one register its description again for the next test.
        ArmatureLibrary::instance().waitForAsync(5.0);
        ArmatureLibrary::instance().removeAll();
        Director::instance().reset();
    }
};

TEST_F(ArmatureLoading, TheDocumentedExampleReadsAsDescribed) {
    ASSERT_TRUE(ArmatureLibrary::instance().addDescription("demo/demo.ExportJson"));
    auto data = ArmatureLibrary::instance().getArmatureData("demo");
    auto anim = ArmatureLibrary::instance().getAnimationData("demo");
    ASSERT_TRUE(data && anim);
    // Fatal, because the lines below index into the bones and dereference lookups.
    ASSERT_EQ(data->bones.size(), 6u);
    const BoneData* fist = ArmatureLibrary::instance().getBoneData("demo", "fist");
    ASSERT_NE(fist, nullptr);
    EXPECT_EQ(fist->parentName, "body");
    // The parent is stored twice, by name and as an index into `bones`. The two must point at the
    // same bone.
    EXPECT_EQ(data->bones[size_t(fist->parentIndex)].name, "body");
    EXPECT_EQ(fist->displays[0].frameName, "demo_fist.png");
    // Contour kinds: from the "0" name rule, and explicit.
    EXPECT_EQ(data->getBoneData("0body")->contours.at(0).kind, ContourKind::Body);
    // This bone's name lacks the leading "0", so its kind has to come from the file.
    EXPECT_EQ(data->getBoneData("attbox")->contours.at(0).kind, ContourKind::Attack);
    EXPECT_EQ(data->getBoneData("0body")->displays.size(), 1u) << "one empty slot";
    EXPECT_TRUE(data->getBoneData("0body")->displays[0].isEmpty());

    // The order is that of the file, and it gives the movement indices: getMovement(1) below is
    // therefore "attack".
    EXPECT_EQ(anim->getMovementNames(), (std::vector<std::string>{"stand", "attack", "s1fire"}));
    const MovementData* attack = anim->getMovement(1);
    EXPECT_EQ(attack->duration, 24);
    EXPECT_FALSE(attack->loop);
    EXPECT_FLOAT_EQ(attack->frameRate, 60.f);
    EXPECT_TRUE(anim->getMovement("stand")->loop);
    ASSERT_EQ(attack->events.size(), 2u);
    EXPECT_EQ(attack->events[0].frame, 2);
    // The text is asked of the movement, with the event as the key, instead of being read from the
    // event itself.
    EXPECT_EQ(attack->eventText(attack->events[0]), "40,10");
    EXPECT_EQ(attack->eventText(attack->events[1]), "1");
    const MovementBoneData* fistTrack = attack->getMovementBoneData("fist");
    ASSERT_NE(fistTrack, nullptr);
    EXPECT_EQ(fistTrack->frames[1].tween, TweenEasing::QuadOut);
    // Key 1 sets x but leaves y out. The y expected below therefore comes from the bone and not
    // from zero.
    EXPECT_FLOAT_EQ(fistTrack->frames[1].transform.x, 70.f);
    EXPECT_FLOAT_EQ(fistTrack->frames[1].transform.y, 10.f) << "absent values take the bone's default";
    EXPECT_EQ(anim->getMovement("s1fire")->bones[0].frames[1].opacity, 0);
}

// One malformed input. `what` labels the failure output, and `expected` is matched as a substring,
// so wording around it may change without breaking the case.
struct BadCase {
    const char* what;
    std::string json;
    const char* expected;  // part of the error text
};

// Wraps a bones array, and optionally a movements array, into a complete description with one
// armature named "t". The fragments are pasted in as raw text, so a case can break them at will
// while the envelope around them stays valid.
std::string armatureWith(const std::string& bones, const std::string& movements = "[]") {
    return R"({"format":"armature","version":1,"armatures":[{"name":"t","bones":)" + bones +
           R"(,"movements":)" + movements + "}]}";
}

// Smallest valid skeleton for the movement cases. Bone "a" has no display and "b" has one, so for
// "b" the display index 0 is the highest allowed and a key with display 1 is refused.
const std::string kTwoBones = R"([{"name":"a"},{"name":"b","parent":"a","displays":["x.png"]}])";

// Builds n bones with distinct names b0, b1 and so on, so that the count limit is hit and not the
// duplicate name check. With n = 513 the list is one over the limit of 512.
std::string manyBones(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
        s += (i ? "," : "") + std::string(R"({"name":"b)") + std::to_string(i) + "\"}";
    return s + "]";
}

TEST(ArmatureReader, MalformedDescriptionsAreRejectedWithThePlace) {
    // Two neighbouring ranges are easy to confuse. With duration 5 a key frame may sit on 0 .. 5,
    // so frame 6 is the first refused, while an event may sit on 0 .. 4, so frame 5 is already
    // refused. The deep nesting case must come back as an ordinary error and not exhaust the
    // stack. The bones in a parent cycle exist and have unique names, so only the ancestor check
    // can catch them.
    const std::vector<BadCase> cases = {
        {"empty", "", "file is empty"},
        {"truncated", R"({"format":"armature")", "JSON error"},
        {"binary csb", "\x01\x02CSB", "binary form"},
        {"invalid utf-8", "{\"format\":\"\xff\xfe\"}", "JSON error"},
        {"not an object at the top", "[1,2]", "not a JSON armature"},
        {"deep nesting", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 256 levels"},
        {"wrong format", R"({"format":"layout","version":1,"armatures":[]})", "expected \"armature\""},
        {"future version", R"({"format":"armature","version":2,"armatures":[]})", "unsupported version 2"},
        {"no armatures", R"({"format":"armature","version":1})", "missing \"armatures\""},
        {"armatures not an array", R"({"format":"armature","version":1,"armatures":{}})", "must be an array"},
        {"no bones", armatureWith("[]"), "\"bones\" is empty"},
        {"bone without name", armatureWith(R"([{"x":1}])"), "armatures[0].bones[0]: missing \"name\""},
        {"number as text", armatureWith(R"([{"name":"a","x":"1"}])"), "\"x\" must be a number"},
        {"huge number", armatureWith(R"([{"name":"a","x":1e300}])"), "outside"},
        {"unknown parent", armatureWith(R"([{"name":"a","parent":"zz"}])"), "unknown parent bone \"zz\""},
        {"own parent", armatureWith(R"([{"name":"a","parent":"a"}])"), "its own ancestor"},
        {"parent cycle",
         armatureWith(R"([{"name":"r"},{"name":"a","parent":"b"},{"name":"b","parent":"a"}])"),
         "its own ancestor"},
        {"duplicate bone", armatureWith(R"([{"name":"a"},{"name":"a"}])"), "a second bone named \"a\""},
        {"display out of range", armatureWith(R"([{"name":"a","displays":["x.png"],"display":1}])"),
         "\"display\" must be a whole number in -1 .. 0"},
        {"bad display entry", armatureWith(R"([{"name":"a","displays":[5]}])"), "displays[0]"},
        {"too many bones", armatureWith(manyBones(513)), "more than 512"},
        {"contour of two points", armatureWith(R"([{"name":"a","contours":[{"points":[[0,0],[1,1]]}]}])"),
         "at least 3 points"},
        {"bad contour kind",
         armatureWith(R"([{"name":"a","contours":[{"kind":"foot","points":[[0,0],[1,1],[2,0]]}]}])"),
         "expected \"body\" or \"attack\""},
        {"bad point", armatureWith(R"([{"name":"a","contours":[{"points":[[0,0],[1],[2,0]]}]}])"),
         "contours[0].points[1]"},
        {"movement without duration", armatureWith(kTwoBones, R"([{"name":"m"}])"), "missing \"duration\""},
        {"zero duration", armatureWith(kTwoBones, R"([{"name":"m","duration":0}])"), "\"duration\""},
        {"absurd duration", armatureWith(kTwoBones, R"([{"name":"m","duration":999999999}])"),
         "\"duration\""},
        {"duplicate movement",
         armatureWith(kTwoBones, R"([{"name":"m","duration":2},{"name":"m","duration":3}])"),
         "a second movement named \"m\""},
        {"unknown bone in movement",
         armatureWith(kTwoBones, R"([{"name":"m","duration":5,"bones":[{"bone":"q"}]}])"),
         "movements[0].bones[0]: unknown bone \"q\""},
        {"bone listed twice",
         armatureWith(kTwoBones, R"([{"name":"m","duration":5,"bones":[{"bone":"a"},{"bone":"a"}]}])"),
         "listed twice"},
        {"key past the end",
         armatureWith(kTwoBones,
                      R"([{"name":"m","duration":5,"bones":[{"bone":"a","frames":[{"frame":6}]}]}])"),
         "\"frame\" must be a whole number in 0 .. 5"},
        {"two keys on a frame",
         armatureWith(
             kTwoBones,
             R"([{"name":"m","duration":5,"bones":[{"bone":"a","frames":[{"frame":1},{"frame":1}]}]}])"),
         "two key frames at frame 1"},
        {"key display out of range",
         armatureWith(
             kTwoBones,
             R"([{"name":"m","duration":5,"bones":[{"bone":"b","frames":[{"frame":0,"display":1}]}]}])"),
         "\"display\""},
        {"bad colour",
         armatureWith(
             kTwoBones,
             R"([{"name":"m","duration":5,"bones":[{"bone":"a","frames":[{"frame":0,"colour":[1,2]}]}]}])"),
         "\"colour\" is [r, g, b]"},
        {"unknown tween",
         armatureWith(
             kTwoBones,
             R"([{"name":"m","duration":5,"bones":[{"bone":"a","frames":[{"frame":0,"tween":"bouncy"}]}]}])"),
         "unknown tween \"bouncy\""},
        {"event at the end",
         armatureWith(kTwoBones,
                      R"([{"name":"m","duration":5,"bones":[{"bone":"a","events":[{"frame":5}]}]}])"),
         "\"frame\" must be a whole number in 0 .. 4"},
        {"event text not text",
         armatureWith(
             kTwoBones,
             R"([{"name":"m","duration":5,"bones":[{"bone":"a","events":[{"frame":1,"text":7}]}]}])"),
         "\"text\" must be a string"},
    };
    for (const auto& c : cases) {
        // The file stem matches the armature name "t" used by armatureWith, which keeps the naming
        // rule out of these cases.
        ArmatureReadResult r = readArmatureDescription(c.json, "dir/t.ExportJson");
        EXPECT_FALSE(r.ok) << c.what;
        // Errors carry the path given by the caller, so a log line alone tells which file is at
        // fault.
        EXPECT_NE(r.error.find("armature: dir/t.ExportJson: "), std::string::npos)
            << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.what << ": " << r.error;
        // A failed read must leave no partial entries behind that a caller could register.
        EXPECT_TRUE(r.data.entries.empty()) << c.what;
    }
}

TEST(ArmatureReader, LenientWhereTheFormatAllows) {
    // Key frames out of order are sorted; integral doubles count as integers;
    // a BOM and unknown keys are fine; a .csb holding the JSON is read alike.
    std::string json = "\xEF\xBB\xBF" + armatureWith(kTwoBones, R"([{"name":"m","duration":5.0,"comment":"hi",
        "bones":[{"bone":"a","frames":[{"frame":4,"x":1},{"frame":0,"x":0}]}]}])");
    // Read under the stem "t" the text draws no remark, since its armature is called "t" too. The
    // same text is read below under another stem.
    ArmatureReadResult r = readArmatureDescription(json, "t.csb");
    ASSERT_TRUE(r.ok) << r.error;
    const auto& frames = r.data.entries[0].animation->movements[0].bones[0].frames;
    // The file lists frame 4 before frame 0, so this order proves the sorting.
    EXPECT_EQ(frames[0].frame, 0);
    EXPECT_EQ(frames[1].frame, 4);
    EXPECT_TRUE(r.warnings.empty());
    // An armature not named like its file is allowed but remarked upon.
    r = readArmatureDescription(json, "other.ExportJson");
    // A name mismatch is a warning and not an error, so the result stays usable.
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("no armature is named \"other\""), std::string::npos);
}

TEST_F(ArmatureLoading, ABrokenFileIsLoggedWithItsNameAndRegistersNothing) {
    // A good armature is registered first, to show that the failed load after it leaves existing
    // entries alone.
    ASSERT_TRUE(ArmatureLibrary::instance().addDescription("fighter.ExportJson"));
    LogCapture log;
    EXPECT_FALSE(ArmatureLibrary::instance().addDescription("broken/broken.ExportJson"));
    // The reader's reason and the file name have to arrive in a single log line.
    EXPECT_TRUE(log.contains("broken/broken.ExportJson", "unknown parent bone"));
    EXPECT_FALSE(ArmatureLibrary::instance().hasArmature("broken"));
    EXPECT_TRUE(ArmatureLibrary::instance().hasArmature("fighter"));
    // Creating an unregistered armature gives null and logs the name, so callers have to check the
    // pointer.
    EXPECT_EQ(Armature::create("broken"), nullptr);
    EXPECT_TRUE(log.contains("broken", "no such armature"));

    // A file that does not exist is reported as not found, which differs from the parse error of
    // the broken one.
    EXPECT_FALSE(ArmatureLibrary::instance().addDescription("missing.ExportJson"));
    EXPECT_TRUE(log.contains("missing.ExportJson", "not found"));
}

TEST_F(ArmatureLoading, SynchronousResourcesBringFramesAndSprites) {
    // The argument is a base path without extension. It yields the description plus pairs of image
    // and plist, the plist being `second`.
    auto res = ArmatureLibrary::findResources("demo/demo");
    EXPECT_EQ(res.description, "demo/demo.ExportJson");
    ASSERT_EQ(res.pairs.size(), 1u);
    EXPECT_EQ(res.pairs[0].second, "demo/demo0.plist");
    ASSERT_TRUE(ArmatureLibrary::instance().loadResources("demo/demo"));
    EXPECT_NE(SpriteFrameCache::instance().getSpriteFrameByName("demo_body.png"), nullptr);

    // The RefPtr keeps the armature alive to the end of the test, whatever the autorelease pool
    // does with its own reference.
    RefPtr<Armature> arm(Armature::create("demo"));
    ASSERT_NE(arm.get(), nullptr);
    // The cast gives null for any other kind of node, so it also proves that a picture is shown by
    // a Sprite.
    auto* sprite = dynamic_cast<Sprite*>(arm->getBone("body")->getDisplayNode());
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(arm->getBone("0body")->getDisplayNode(), nullptr) << "an empty slot shows nothing";
    // Pictures: body 32x32 centred at (0, 60), fist 32x32 centred at (30, 70).
    Rect box = arm->getDisplayBounds();
    // The body covers x -16 .. 16 and y 44 .. 76, the fist x 14 .. 46 and y 54 .. 86. Their union
    // runs from (-16, 44) to (46, 86), hence 62 by 42.
    EXPECT_NEAR(box.origin.x, -16.f, 1e-3);
    EXPECT_NEAR(box.origin.y, 44.f, 1e-3);
    EXPECT_NEAR(box.size.width, 62.f, 1e-3);
    EXPECT_NEAR(box.size.height, 42.f, 1e-3);
    EXPECT_EQ(arm->getContentSize(), Size(62.f, 42.f));

    // A display added by frame name at a new index and switched to.
    Bone* fist = arm->getBone("fist");
    // The bone has one display so far, so index 1 appends.
    ASSERT_TRUE(fist->addDisplay("demo_body.png", 1));
    EXPECT_EQ(fist->getDisplayCount(), 2u);
    fist->changeDisplayWithIndex(1);
    EXPECT_EQ(fist->getDisplayIndex(), 1);
    EXPECT_TRUE(fist->getDisplayNode()->isVisible());
    EXPECT_FALSE(fist->getDisplayNode(0)->isVisible());
    // Index -1 hides the current display but keeps the slots, so slot 1 can still be asked for.
    fist->changeDisplayWithIndex(-1);
    EXPECT_FALSE(fist->getDisplayNode(1)->isVisible());
    LogCapture log;
    EXPECT_FALSE(fist->addDisplay("no_such_frame.png", 2));
    // With two displays the next free index is 2, and 7 would leave a gap. Both refused calls must
    // leave the count at two.
    EXPECT_FALSE(fist->addDisplay("demo_body.png", 7));
    EXPECT_EQ(fist->getDisplayCount(), 2u);

    EXPECT_FALSE(ArmatureLibrary::instance().loadResources("demo/none"));
    EXPECT_TRUE(log.contains("demo/none"));
}

// Two requests name the same description while neither is finished. Sharing the loaded file must
// not swallow the second callback or run the first one twice.
TEST_F(ArmatureLoading, AsyncRequestsEachCompleteOnceAlsoWhenAlreadyLoaded) {
    auto& lib = ArmatureLibrary::instance();
    std::vector<std::string> done;
    lib.addArmatureFileAsync("demo/demo0.png", "demo/demo0.plist", "demo/demo.ExportJson",
                             [&](bool ok) { done.push_back(ok ? "pair" : "pair-failed"); });
    // Without image and plist the request concerns the description alone.
    lib.addArmatureFileAsync("", "", "demo/demo.ExportJson",
                             [&](bool ok) { done.push_back(ok ? "same" : "same-failed"); });
    EXPECT_TRUE(done.empty()) << "never called back from inside the request";
    // Completions are delivered during this wait. Its result is asserted so that a timeout does
    // not show up as a puzzling difference in `done`.
    ASSERT_TRUE(lib.waitForAsync(10.0));
    // Each request reports once; the two finish in whichever order the worker does.
    std::sort(done.begin(), done.end());
    EXPECT_EQ(done, (std::vector<std::string>{"pair", "same"}));
    EXPECT_TRUE(lib.hasArmature("demo"));
    EXPECT_NE(SpriteFrameCache::instance().getSpriteFrameByName("demo_fist.png"), nullptr);

    // The description is loaded by now: a later request still reports.
    done.clear();
    lib.addArmatureFileAsync("demo/demo0.png", "demo/demo0.plist", "demo/demo.ExportJson",
                             [&](bool ok) { done.push_back(ok ? "again" : "again-failed"); });
    ASSERT_TRUE(lib.waitForAsync(10.0));
    // Comparing the whole list also catches a repeated callback.
    EXPECT_EQ(done, (std::vector<std::string>{"again"}));
}

TEST_F(ArmatureLoading, AsyncFailuresAndDescriptionsWithoutPicturesStillComplete) {
    auto& lib = ArmatureLibrary::instance();
    LogCapture log;
    std::vector<std::string> done;
    // The return value is the number of requests queued, here one although there is no picture to
    // load.
    EXPECT_EQ(lib.loadResourcesAsync("fighter",
                                     [&](bool ok) { done.push_back(ok ? "fighter" : "fighter-failed"); }),
              1)
        << "no image pair: one description-only request";
    lib.addArmatureFileAsync("", "", "broken/broken.ExportJson",
                             [&](bool ok) { done.push_back(ok ? "broken" : "broken-failed"); });
    // The description is good but the picture is missing, so the request reports failure.
    // "fighter" still ends up registered through the first request, as checked below.
    lib.addArmatureFileAsync("nope.png", "nope.plist", "fighter.ExportJson",
                             [&](bool ok) { done.push_back(ok ? "nopic" : "nopic-failed"); });
    lib.addArmatureFileAsync("", "", "absent.ExportJson",
                             [&](bool ok) { done.push_back(ok ? "absent" : "absent-failed"); });
    // With nothing found no request is queued, so the callback does not run. addArmatureFileAsync
    // differs: for the absent file above it does call back, with false.
    EXPECT_EQ(lib.loadResourcesAsync("absent", [&](bool) { done.push_back("never"); }), 0);
    ASSERT_TRUE(lib.waitForAsync(10.0));
    std::sort(done.begin(), done.end());
    // "never" is missing from the list, which proves that the callback of the zero-request call
    // was not run.
    EXPECT_EQ(done, (std::vector<std::string>{"absent-failed", "broken-failed", "fighter", "nopic-failed"}));
    EXPECT_TRUE(lib.hasArmature("fighter"));
    EXPECT_TRUE(log.contains("broken/broken.ExportJson", "unknown parent bone"));
    EXPECT_TRUE(log.contains("absent.ExportJson", "not found"));
}

TEST_F(ArmatureLoading, AsyncCompletionsArriveThroughTheDirectorFrame) {
    auto& lib = ArmatureLibrary::instance();
    int calls = 0;
    // A failed load adds 0, so the count reaches 1 only on success.
    lib.addArmatureFileAsync("", "", "fighter.ExportJson", [&](bool ok) { calls += ok; });
    // Steps until the callback arrives. The cap of 500 rounds, with 2 ms of sleep in each, keeps a
    // lost completion from hanging the test.
    for (int i = 0; i < 500 && calls == 0; ++i) {
        Director::instance().mainLoopStep(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls, 1);
    // The request must be off the books once its callback has run.
    EXPECT_EQ(lib.getPendingAsyncCount(), 0u);
}

}  // namespace

namespace {

TEST(ArmatureReader, TheExampleInTheFormatDocumentIsValid) {
    // Keeps the document honest: its complete example must read as it stands.
    auto doc =
        FileSystem::instance().getStringFromFile(std::string(JW_SOURCE_DIR) + "/docs/formats/armature.md");
    ASSERT_TRUE(doc.has_value());
    // The search for the code block starts at this heading, so JSON fragments earlier in the
    // document are not picked up.
    size_t section = doc->find("## A complete example");
    ASSERT_NE(section, std::string::npos);
    size_t start = doc->find("```json\n", section);
    ASSERT_NE(start, std::string::npos);
    // Skips the opening fence: three backticks, "json" and the newline make 8 characters.
    start += 8;
    size_t end = doc->find("```", start);
    ASSERT_NE(end, std::string::npos);
    ArmatureReadResult r =
        readArmatureDescription(doc->substr(start, end - start), "arm/demo/demo.ExportJson");
    ASSERT_TRUE(r.ok) << r.error;
    // No warnings also means that an armature in the example is named "demo", like the file name
    // passed in.
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.data.entries.at(0).animation->movements.size(), 3u);
}

}  // namespace

namespace {

// `half` is the curve's value at t = 0.5, which tells the shapes apart: quadIn gives 0.5 * 0.5 =
// 0.25, quadOut 1 - 0.25 = 0.75, sineIn 1 - cos(45 degrees) = 0.2929. The InOut curves are
// symmetric and pass through 0.5.
TEST(ArmatureEasing, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        const char* name;
        float half;
    };
    const Case cases[] = {{"linear", 0.5f},    {"quadIn", 0.25f},    {"quadOut", 0.75f}, {"quadInOut", 0.5f},
                          {"sineIn", 0.2929f}, {"sineOut", 0.7071f}, {"sineInOut", 0.5f}};
    for (const auto& c : cases) {
        TweenEasing e;
        ASSERT_TRUE(parseEasing(c.name, &e)) << c.name;
        // Name to value and back must give the same name.
        EXPECT_STREQ(easingName(e), c.name);
        EXPECT_NEAR(applyEasing(e, 0.f), 0.f, 1e-5) << c.name;
        EXPECT_NEAR(applyEasing(e, 1.f), 1.f, 1e-5) << c.name;
        // The tolerance is wider here because the sine values in the table are rounded to four
        // decimals.
        EXPECT_NEAR(applyEasing(e, 0.5f), c.half, 1e-4) << c.name;
        // Progress beyond 1 must stay at the end value. Unclamped, quadIn would give 4 for t = 2.
        EXPECT_NEAR(applyEasing(e, 2.f), 1.f, 1e-5) << c.name << " clamps";
    }
    TweenEasing e;
    EXPECT_FALSE(parseEasing("elastic", &e));
}

}  // namespace
