/*
 * Loads layouts from fixture files and from inline JSON and checks the node trees, timelines and
 * log messages that come out. Inline cases pass a root object through wrap, which adds the format
 * header, and then go to LayoutReader::loadFromString; a rejected layout has to give a null result
 * and one logged error. Other tests clone loaded trees, step a timeline by hand, or compare a
 * loaded tree with one built through setters. The action manager, texture cache and sprite frame
 * cache are process-wide singletons, so a test that adds a frame under a real picture name has to
 * take it out again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/armature/armature.h"
#include "engine/core/action_manager.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public uitest::UiTest {};

// Both arguments are raw JSON text pasted in without checks, which lets the tests build broken
// layouts too. extra lands after the root value and before the closing brace, so it must bring its
// own leading comma, as in ,"timeline":{...}.
std::string wrap(const std::string& root, const std::string& extra = "") {
    return R"({"format":"layout","version":1,"root":)" + root + extra + "}";
}

}  // namespace

TEST_F(LayoutTest, LoadsEveryKindWithItsProperties) {
    uitest::LogCapture log;
    RefPtr<Widget> root(LayoutReader::load("demo.csb"));
    ASSERT_TRUE(root);
    // The streamed message is evaluated only when the expectation fails, so errors[0] is not
    // touched while the list is empty.
    EXPECT_TRUE(log.errors.empty()) << log.errors[0];
    EXPECT_STREQ(root->getKind(), "panel");
    EXPECT_EQ(root->getTag(), 1);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getCustomProperty(), "UILayerDemo");
    EXPECT_EQ(root->getContentSize(), Size(1280, 720));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));

    auto* image = root->getChildByTag<ImageView*>(2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(64, 64));  // from the picture
    EXPECT_EQ(image->getPosition(), Vec2(640, 360));
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* button = root->getChildByTag<Button*>(9);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), "attack");
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getPressedPicture(), "image/btn_pressed.png");
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleColor(), Color3B(255, 255, 0));
    auto* onButton = button->getChildByTag<Sprite*>(91);  // a plain node inside a widget
    ASSERT_NE(onButton, nullptr);
    EXPECT_EQ(onButton->getLocalZOrder(), 3);

    auto* panel = root->getChildByTag<Layout*>(16);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isBackgroundColorEnabled());
    EXPECT_EQ(panel->getBackgroundColorOpacity(), 120);
    auto* bar = panel->getChildByTag<LoadingBar*>(17);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 75.f);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::Right);
    auto* text = panel->getChildByTag<Text*>(68);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "750");
    EXPECT_FLOAT_EQ(text->getFontSize(), 18.f);
    EXPECT_EQ(text->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(text->getOutlineSize(), 1);
    auto* digits = panel->getChildByTag<TextAtlas*>(360);
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "12");
    // The string "12" has two characters, so a width of 40 means 20 for each; the height stays
    // that of one cell, 28.
    EXPECT_EQ(digits->getContentSize(), Size(40, 28));
    auto* portrait = panel->getChildByTag<ImageView*>(359);
    ASSERT_NE(portrait, nullptr);
    EXPECT_FLOAT_EQ(portrait->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(portrait->getRotation(), 10.f);
    EXPECT_EQ(portrait->getOpacity(), 200);
    EXPECT_FALSE(portrait->isVisible());
    EXPECT_EQ(portrait->getLocalZOrder(), 2);

    auto* scroll = root->getChildByTag<ScrollView*>(200);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(400, 900));
    // The layout file lists node 201 directly under the scroll view, but the loader must hang it
    // in the inner container, or it would not move with the scrolled content.
    EXPECT_EQ(scroll->getInnerContainer()->getChildByTag(201)->getParent(), scroll->getInnerContainer());
    auto* list = root->getChildByTag<ListView*>(210);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 2u);
    // Items count from zero, so index 1 is the second of the two. The tag shows that the file's
    // order was kept.
    EXPECT_EQ(list->getItem(1)->getTag(), 212);
    EXPECT_TRUE(root->getChildByTag<Sprite*>(139)->isFlippedX());
    EXPECT_FLOAT_EQ(root->getChildByTag<RadialProgress*>(300)->getPercentage(), 40.f);
    auto* bm = root->getChildByTag<TextBMFont*>(301);
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->getString(), "99");  // drawn with the TrueType fallback
    // This text sits deeper in the tree, so it is fetched with the recursive search instead of a
    // lookup among the root's own children.
    EXPECT_NE(findByTag<Text>(root.get(), 10781), nullptr);
}

TEST_F(LayoutTest, FindByTagSearchesDepthFirstFromTheNodeItself) {
    // Tag 5 is on the root and deeper; 7 is in the first subtree and on a
    // later sibling: the first in depth-first order wins.
    RefPtr<Widget> root(LayoutReader::loadFromString(wrap(R"({"kind":"node","tag":5,"name":"top","children":[
               {"kind":"node","tag":1,"children":[{"kind":"node","tag":7,"name":"deep"},{"kind":"node","tag":5}]},
               {"kind":"node","tag":7,"name":"sibling"}]})"),
                                                     "find.csb"));
    ASSERT_TRUE(root);
    // The starting node is tested before its children, so the root wins over the deeper node that
    // also has tag 5.
    EXPECT_EQ(findNodeByTag(root.get(), 5), root.get());
    // The visiting order is top, node 1, deep, the inner 5, sibling. A breadth-first search would
    // reach sibling first, as it lies one level higher than deep.
    EXPECT_EQ(findNodeByTag(root.get(), 7)->getName(), "deep");
    EXPECT_EQ(findNodeByName(root.get(), "sibling")->getTag(), 7);
    EXPECT_EQ(findNodeByTag(root.get(), 42), nullptr);
    // A null start is allowed and simply finds nothing, so callers may pass on the result of a
    // failed load.
    EXPECT_EQ(findNodeByTag(nullptr, 5), nullptr);
    Node* first = root->getChildByTag(1);
    // A search begun at a child stays within that child's subtree: it gives the inner 5 and
    // doesn't climb to the root, which has the same tag.
    EXPECT_EQ(findNodeByTag(first, 5)->getParent(), first);
}

TEST_F(LayoutTest, CloneKeepsChildrenTagsAndLooks) {
    RefPtr<Widget> root(LayoutReader::load("demo.csb"));
    ASSERT_TRUE(root);
    auto* panel = root->getChildByTag<Layout*>(16);
    int calls = 0;
    panel->setTouchEnabled(true);
    // The listener goes on the original before cloning, so that its absence on the copy below
    // proves something.
    panel->addTouchEventListener([&](Ref*, TouchEventType) { ++calls; });
    RefPtr<Widget> copy(panel->clone());
    ASSERT_TRUE(copy);
    auto* copyPanel = dynamic_cast<Layout*>(copy.get());
    ASSERT_NE(copyPanel, nullptr);
    EXPECT_NE(copyPanel, panel);
    EXPECT_EQ(copyPanel->getTag(), 16);
    EXPECT_EQ(copyPanel->getContentSize(), Size(420, 110));
    EXPECT_EQ(copyPanel->getBackgroundColorOpacity(), 120);
    EXPECT_TRUE(copyPanel->isTouchEnabled());
    EXPECT_FALSE(copyPanel->hasTouchEventListener());  // handlers are not copied
    // This has to stop the test on a mismatch, because the loop uses the original's count to index
    // the children of both panels.
    ASSERT_EQ(copyPanel->getChildrenCount(), panel->getChildrenCount());
    for (size_t i = 0; i < panel->getChildrenCount(); ++i) {
        Node* a = panel->getChildren()[i];
        // Children are paired by position in the list, so the copy must keep their order as well
        // as their number.
        Node* b = copyPanel->getChildren()[i];
        EXPECT_NE(a, b);
        EXPECT_EQ(a->getTag(), b->getTag());
        EXPECT_EQ(a->getLocalZOrder(), b->getLocalZOrder());
        EXPECT_EQ(a->getPosition(), b->getPosition());
        // typeid on a dereferenced polymorphic pointer gives the runtime type. A clone that fell
        // back to a plain Widget could still match in tag, order and position, but it would fail
        // here.
        EXPECT_EQ(typeid(*a), typeid(*b));
    }
    auto* portrait = copyPanel->getChildByTag<ImageView*>(359);
    EXPECT_EQ(portrait->getPicture(), "image/icon.png");
    EXPECT_FLOAT_EQ(portrait->getScaleX(), 0.5f);
    EXPECT_FALSE(portrait->isVisible());
    EXPECT_EQ(copyPanel->getChildByTag<Text*>(68)->getString(), "750");
    EXPECT_FLOAT_EQ(copyPanel->getChildByTag<LoadingBar*>(17)->getPercent(), 75.f);
    EXPECT_EQ(copyPanel->getChildByTag<TextAtlas*>(360)->getContentSize(), Size(40, 28));
    // The copy is independent.
    copyPanel->getChildByTag<Text*>(68)->setString("1");
    // Changing the copy's text must leave the original at "750"; a clone that shared its child
    // nodes would show "1" in both.
    EXPECT_EQ(panel->getChildByTag<Text*>(68)->getString(), "750");

    // Non-widget children (a sprite on a button) and scroll/list contents too.
    RefPtr<Widget> button(root->getChildByTag<Button*>(9)->clone());
    auto* sprite = button->getChildByTag<Sprite*>(91);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    EXPECT_EQ(static_cast<Button*>(button.get())->getTitleText(), "Go");
    RefPtr<Widget> scroll(root->getChildByTag<ScrollView*>(200)->clone());
    // The cloned content has to end up inside the clone's own inner container. A copy attached
    // straight to the scroll view would not be found by this lookup.
    EXPECT_NE(static_cast<ScrollView*>(scroll.get())->getInnerContainer()->getChildByTag(201), nullptr);
    RefPtr<Widget> list(root->getChildByTag<ListView*>(210)->clone());
    // The list keeps its items apart from the generic children, so cloning has to fill that item
    // list too, not just copy nodes.
    EXPECT_EQ(static_cast<ListView*>(list.get())->getItems().size(), 2u);
    RefPtr<Widget> whole(root->clone());
    EXPECT_EQ(whole->getCustomProperty(), "UILayerDemo");
    EXPECT_NE(findNodeByTag(whole.get(), 10781), nullptr);
}

TEST_F(LayoutTest, TimelineLoopsKeyFramedProperties) {
    Scene* scene = runScene();
    Widget* root = LayoutReader::load("demo.csb");
    ASSERT_NE(root, nullptr);
    // The tree is not held in a RefPtr here: from this point the test relies on the scene to keep
    // it alive while the timeline acts on its nodes.
    scene->addChild(root);
    LayoutTimeline* tl = LayoutReader::loadTimeline("demo.csb");
    ASSERT_NE(tl, nullptr);
    EXPECT_EQ(tl->getDuration(), 120);
    // Running the timeline as an action on root ties it to this tree and puts it under the action
    // manager, whose updates then move it forward.
    root->runAction(tl);
    tl->gotoFrameAndPlay(0, true);
    Node* image = root->getChildByTag(2);
    Node* thumb = root->getChildByTag(139);
    auto& actions = Director::instance().getActionManager();
    auto stepFrames = [&](int frames) {
        // Each update passes 1/60 second, which advances the timeline by one frame, with no
        // dependence on the real clock. Adding up these floats drifts slightly, which is why the
        // checks below allow a tolerance.
        for (int i = 0; i < frames; ++i) actions.update(1.f / 60.f);
    };
    stepFrames(30);  // linear half-way to frame 60
    EXPECT_NEAR(image->getOpacity(), 205, 1);
    // The height rises by 1 per frame from 150 at frame 0: 150 + 30 = 180 here, and 150 + 60 = 210
    // at the last key.
    EXPECT_NEAR(thumb->getPositionY(), 180.f, 0.5f);
    stepFrames(30);
    EXPECT_NEAR(image->getOpacity(), 155, 1);
    EXPECT_NEAR(thumb->getPositionY(), 210.f, 0.5f);
    stepFrames(40);  // past the last position key: it holds
    EXPECT_NEAR(thumb->getPositionY(), 210.f, 0.5f);
    stepFrames(30);  // frame 130 = frame 10 of the next pass
    // The steps add up to 30 + 30 + 40 + 30 = 130 frames, and 130 - 120 = 10, so the height is 150
    // + 10 = 160. A timeline that stopped at its end would still show 210.
    EXPECT_NEAR(thumb->getPositionY(), 160.f, 0.5f);
    // A looping timeline must not report itself done after passing its duration, or the action
    // manager could drop it.
    EXPECT_FALSE(tl->isDone());
    EXPECT_EQ(LayoutReader::playTimeline(root, 0, true)->getDuration(), 120);
}

TEST_F(LayoutTest, MissingPicturesOnlyWarn) {
    uitest::LogCapture log;
    RefPtr<Widget> root(LayoutReader::loadFromString(
        wrap(
            R"({"kind":"button","tag":3,"normal":"image/none.png","children":[{"kind":"image","picture":"x.png"}]})"),
        "pics.csb"));
    ASSERT_TRUE(root);
    // A missing picture is not a load failure: the tree is still built, the button keeps its tag,
    // and nothing goes to the error list.
    EXPECT_TRUE(log.errors.empty());
    // The warnings have to name the layout as well as the picture, since the picture name alone
    // doesn't tell which screen refers to it.
    EXPECT_TRUE(uitest::LogCapture::any(log.warnings, "pics.csb"));
    EXPECT_TRUE(uitest::LogCapture::any(log.warnings, "image/none.png"));
    EXPECT_EQ(root->getTag(), 3);
}

TEST_F(LayoutTest, MalformedLayoutsAreRejectedWithTheFileNamed) {
    // Starting from one node, 80 wrappings give 81 nodes inside each other. Each wrapping adds an
    // object and an array, so the JSON itself nests about twice as deep as the node tree.
    std::string deep = R"({"kind":"node"})";
    for (int i = 0; i < 80; ++i) deep = R"({"kind":"node","children":[)" + deep + "]}";
    // None of these 100000 brackets is closed. The reader has to turn down such input with an
    // ordinary error instead of exhausting the stack through recursion.
    std::string deepArray(100000, '[');
    std::string deepObjects;
    // These 300 objects are never closed either, yet the expected message is about nesting, so the
    // depth has to be noticed before the input is reported as cut short.
    for (int i = 0; i < 300; ++i) deepObjects += R"({"a":)";
    struct Case {
        const char* what;
        // This is a std::string rather than a char pointer because two cases contain a NUL byte. A
        // C string would end there, and the "nul byte" case would then look like a complete, valid
        // layout.
        std::string json;
        // A fragment that must appear in the logged error, so a case passes only when the message
        // points at the intended rule. For "bad child" it is children[1]: the index counts from
        // zero and the first child is valid.
        const char* expect;
    } cases[] = {
        {"empty", "", "not valid JSON"},
        {"not json", "{\"format\": ", "not valid JSON"},
        {"array top", "[1,2]", "top level"},
        {"no format", R"({"version":1,"root":{"kind":"node"}})", "format"},
        {"wrong format", R"({"format":"armature","version":1,"root":{"kind":"node"}})", "format"},
        {"version", R"({"format":"layout","version":2,"root":{"kind":"node"}})", "version"},
        {"no root", R"({"format":"layout","version":1})", "root"},
        {"root not object", wrap("3"), "must be an object"},
        {"no kind", wrap(R"({"tag":1})"), "needs a 'kind'"},
        {"unknown kind", wrap(R"({"kind":"slider"})"), "unknown kind 'slider'"},
        {"tag string", wrap(R"({"kind":"node","tag":"9"})"), "'tag' must be an integer"},
        {"position 3", wrap(R"({"kind":"node","position":[1,2,3]})"), "'position'"},
        {"negative size", wrap(R"({"kind":"panel","size":[-1,2]})"), "'size'"},
        {"opacity 300", wrap(R"({"kind":"node","opacity":300})"), "'opacity'"},
        {"colour", wrap(R"({"kind":"node","colour":[1,2]})"), "'colour'"},
        {"children object", wrap(R"({"kind":"node","children":{}})"), "'children'"},
        {"bad child", wrap(R"({"kind":"node","children":[{"kind":"node"},{"kind":7}]})"), "children[1]"},
        {"deep", wrap(deep), "deeper than"},
        {"deep array", deepArray, "not valid JSON"},
        {"deep objects", deepObjects, "nested deeper"},
        {"nul byte", wrap(R"({"kind":"node"})") + std::string(1, '\0') + "{}", "NUL byte"},
        {"nul in string",
         std::string(R"({"format":"layout","version":1,"root":{"kind":"node","name":"a)") +
             std::string(1, '\0') + R"("}})",
         "not valid JSON"},
        {"sprite root", wrap(R"({"kind":"sprite"})"), "widget kind"},
        {"cell size", wrap(R"({"kind":"atlastext","picture":"image/digits.png","cellSize":[0,5]})"),
         "cellSize"},
        {"bar direction", wrap(R"({"kind":"loadingbar","direction":"up"})"), "direction"},
        {"align", wrap(R"({"kind":"text","hAlign":"middle"})"), "hAlign"},
        {"armature no name", wrap(R"({"kind":"node","children":[{"kind":"armature"}]})"), "armature"},
        {"timeline order",
         wrap(R"({"kind":"node"})", R"(,"timeline":{"tracks":[{"tag":1,"property":"rotation",
            "frames":[{"frame":5,"value":1},{"frame":2,"value":3}]}]})"),
         "ascending"},
        {"timeline value",
         wrap(R"({"kind":"node"})", R"(,"timeline":{"tracks":[{"tag":1,"property":"position",
            "frames":[{"frame":0,"value":4}]}]})"),
         "'value'"},
        {"timeline property", wrap(R"({"kind":"node"})", R"(,"timeline":{"tracks":[{"tag":1,"property":"skew",
            "frames":[{"frame":0,"value":4}]}]})"),
         "skew"},
        {"frame rate", wrap(R"({"kind":"node"})", R"(,"timeline":{"frameRate":0})"), "frameRate"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the count below down to the errors of that one load.
        uitest::LogCapture log;
        EXPECT_EQ(LayoutReader::loadFromString(c.json, "screens/bad.csb"), nullptr) << c.what;
        // Exactly one error is wanted: a silent null would leave the user without a reason, and
        // several would mean that one fault was reported again on the way out. It is an ASSERT
        // because the messages below read errors[0].
        ASSERT_EQ(log.errors.size(), 1u) << c.what;
        EXPECT_TRUE(uitest::LogCapture::any(log.errors, "screens/bad.csb"))
            << c.what << ": " << log.errors[0];
        EXPECT_TRUE(uitest::LogCapture::any(log.errors, c.expect)) << c.what << ": " << log.errors[0];
    }
    uitest::LogCapture log;
    // A file that can't be found follows the same contract as bad content: a null result and an
    // error that names the file.
    EXPECT_EQ(LayoutReader::load("none.csb"), nullptr);
    EXPECT_TRUE(uitest::LogCapture::any(log.errors, "none.csb"));
}

TEST_F(LayoutTest, ArmaturesNamedByTheLayoutAreLoadedWithIt) {
    uitest::LogCapture log;
    RefPtr<Widget> root(LayoutReader::load("with_armature.csb"));
    ASSERT_TRUE(root);
    EXPECT_TRUE(log.errors.empty()) << log.errors[0];
    // An armature child of a button, started by name with the loop forced.
    auto* onButton = findByTag<Armature>(root.get(), 46);
    ASSERT_NE(onButton, nullptr);
    // The parent's tag shows that the armature was attached to the button itself and not lifted to
    // the root.
    EXPECT_EQ(onButton->getParent()->getTag(), 45);
    EXPECT_EQ(onButton->getArmatureName(), "fighter");
    EXPECT_EQ(onButton->getCurrentMovementName(), "attack");
    EXPECT_TRUE(onButton->isLooping());
    // A negative horizontal scale mirrors the armature, so the sign has to survive loading; the
    // copy is checked for it further down.
    EXPECT_FLOAT_EQ(onButton->getScaleX(), -1.f);
    // A second one of the same armature (already loaded), started by index.
    auto* second = findByTag<Armature>(root.get(), 66);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getCurrentMovementIndex(), 0);
    // An armature that cannot be loaded leaves a stand-in with its tag.
    Node* ghost = findNodeByTag(root.get(), 67);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(dynamic_cast<Armature*>(ghost), nullptr);
    EXPECT_EQ(ghost->getPosition(), Vec2(10, 10));
    EXPECT_TRUE(uitest::LogCapture::any(log.warnings, "ghost"));
    // A copy of the button carries a copy of the armature, playing the same.
    RefPtr<Widget> copy(root->getChildByTag<Button*>(45)->clone());
    auto* copied = copy->getChildByTag<Armature*>(46);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, onButton);
    EXPECT_EQ(copied->getCurrentMovementName(), "attack");
    EXPECT_FLOAT_EQ(copied->getScaleX(), -1.f);
    // Equal bone counts show that the copy was built from the armature's data and is not an empty
    // armature with the right name and movement.
    EXPECT_EQ(copied->getBones().size(), onButton->getBones().size());
}

TEST_F(LayoutTest, TextsMatchTextsBuiltPropertyByProperty) {
    uitest::LogCapture log;  // the missing font is reported
    // A layout text is made in one go; it must come out as the same text
    // built one setter at a time.
    struct Case {
        const char* json;
        const char* text;
        // An empty name means the layout gives no font; the setter is then skipped and the default
        // of a new text applies.
        const char* font;
        float size;
        // Zero means no outline, and outlineColour is then ignored. With a width but no colour in
        // the JSON, black is expected, as in the missing.ttf case.
        int outline;
        Color3B outlineColour;
        // A size of zero by zero means no fixed area, so the text takes its natural size. The
        // bmtext case spells out [0,0] in its JSON and must come out the same as leaving it out.
        Size area;
        TextHAlignment h;
        TextVAlignment v;
    } cases[] = {
        {R"({"kind":"text","text":"HP 12/40"})",
         "HP 12/40",
         "",
         20.f,
         0,
         {},
         {},
         TextHAlignment::Left,
         TextVAlignment::Top},
        {R"({"kind":"text","text":"Level 7","fontSize":31})",
         "Level 7",
         "",
         31.f,
         0,
         {},
         {},
         TextHAlignment::Left,
         TextVAlignment::Top},
        {R"({"kind":"text","text":"750","fontSize":18,"outline":{"colour":[10,20,30],"width":2}})",
         "750",
         "",
         18.f,
         2,
         Color3B(10, 20, 30),
         {},
         TextHAlignment::Left,
         TextVAlignment::Top},
        {R"({"kind":"text","text":"a long line that wraps in its box","area":[90,70],"hAlign":"right",
            "vAlign":"bottom","outline":{"width":0}})",
         "a long line that wraps in its box",
         "",
         20.f,
         0,
         {},
         Size(90, 70),
         TextHAlignment::Right,
         TextVAlignment::Bottom},
        {R"({"kind":"text","text":"","font":"missing.ttf","fontSize":12,"outline":{"width":1}})",
         "",
         "missing.ttf",
         12.f,
         1,
         Color3B::black(),
         {},
         TextHAlignment::Left,
         TextVAlignment::Top},
        {R"({"kind":"bmtext","fntFile":"digits.fnt","text":"99","fontSize":24,"area":[0,0]})",
         "99",
         "",
         24.f,
         0,
         {},
         {},
         TextHAlignment::Left,
         TextVAlignment::Top},
    };
    for (const auto& c : cases) {
        // The JSON is added to each failure message inside the loop body, which tells the
        // otherwise identical checks apart.
        SCOPED_TRACE(c.json);
        RefPtr<Widget> root(LayoutReader::loadFromString(wrap(c.json), "texts.csb"));
        ASSERT_TRUE(root);
        auto* loaded = dynamic_cast<Text*>(root.get());
        ASSERT_NE(loaded, nullptr);
        // The JSON text itself selects the class to build. This works because "bmtext" occurs in
        // no other case, neither as a kind nor within a displayed string.
        RefPtr<Text> built(std::string(c.json).find("bmtext") != std::string::npos ? TextBMFont::create()
                                                                                   : Text::create());
        if (*c.font) built->setFontName(c.font);
        built->setFontSize(c.size);
        if (c.outline > 0) built->enableOutline(Color4B(c.outlineColour, 255), c.outline);
        built->setTextHorizontalAlignment(c.h);
        built->setTextVerticalAlignment(c.v);
        if (c.area.width > 0 || c.area.height > 0) built->setTextAreaSize(c.area);
        // The string goes in last, so the setters before it worked on an empty text. The final
        // size must still equal that of the loaded text, which had its properties and string
        // together.
        built->setString(c.text);

        EXPECT_EQ(loaded->getString(), built->getString());
        EXPECT_EQ(loaded->getFontName(), built->getFontName());
        EXPECT_FLOAT_EQ(loaded->getFontSize(), built->getFontSize());
        EXPECT_EQ(loaded->getOutlineSize(), built->getOutlineSize());
        // Without an outline the built text was never given a colour, so there is nothing
        // meaningful to compare.
        if (c.outline > 0) {
            EXPECT_EQ(loaded->getOutlineColor(), built->getOutlineColor());
        }
        EXPECT_EQ(loaded->getTextAreaSize(), built->getTextAreaSize());
        EXPECT_EQ(loaded->getTextHorizontalAlignment(), built->getTextHorizontalAlignment());
        EXPECT_EQ(loaded->getTextVerticalAlignment(), built->getTextVerticalAlignment());
        EXPECT_EQ(loaded->getContentSize(), built->getContentSize());
        ASSERT_TRUE(loaded->getRenderer() && built->getRenderer());
        // The renderer is compared as well because the widget's own size can match, for instance
        // when a fixed area sets it, while the text inside is measured or anchored differently.
        EXPECT_EQ(loaded->getRenderer()->getContentSize(), built->getRenderer()->getContentSize());
        EXPECT_EQ(loaded->getRenderer()->getAnchorPoint(), built->getRenderer()->getAnchorPoint());
        if (auto* bm = dynamic_cast<TextBMFont*>(loaded)) {
            // The fnt file name is kept even though the glyphs come from the fallback font. The
            // built text has no fnt file, so this is checked against the literal instead.
            EXPECT_EQ(bm->getFntFile(), "digits.fnt");
        }
    }
}

TEST_F(LayoutTest, NestedOpacityAndColourCascadeAsInATreeBuiltByHand) {
    RefPtr<Widget> root(LayoutReader::loadFromString(
        wrap(R"({"kind":"panel","tag":1,"opacity":128,"colour":[200,100,50],"children":[
               {"kind":"node","tag":2,"opacity":100,"colour":[128,255,255],"children":[
                 {"kind":"image","tag":3,"picture":"image/icon.png","opacity":200,"colour":[255,128,0]},
                 {"kind":"text","tag":4,"text":"x"}]},
               {"kind":"listview","tag":5,"opacity":50,"size":[100,100],"children":[
                 {"kind":"node","tag":6,"size":[10,10],"colour":[0,0,255]}]}]})"),
        "cascade.csb"));
    ASSERT_TRUE(root);

    // The same tree put together leaves first, the way code usually does.
    RefPtr<Layout> panel(Layout::create());
    auto* node = Widget::create();
    auto* image = ImageView::create("image/icon.png");
    auto* text = Text::create("x", "", 20.f);
    auto* list = ListView::create();
    auto* item = Widget::create();
    image->setOpacity(200);
    image->setColor(Color3B(255, 128, 0));
    node->setOpacity(100);
    node->setColor(Color3B(128, 255, 255));
    // The image joins the node after both have their own opacity and colour, and the node joins
    // the panel later still. Displayed values therefore have to be worked out again for a whole
    // subtree when it gets a parent.
    node->addChild(image);
    node->addChild(text);
    item->setColor(Color3B(0, 0, 255));
    list->setOpacity(50);
    // Items go in through the list's own call, which matches what the loader does with the
    // children of a listview. No size is set here because only opacity and colour are compared.
    list->pushBackCustomItem(item);
    panel->setOpacity(128);
    panel->setColor(Color3B(200, 100, 50));
    panel->addChild(node);
    panel->addChild(list);

    // The hand-built nodes carry no tags, so this table pairs each one with the tag of its
    // counterpart in the layout.
    const std::pair<int, Node*> expected[] = {{1, panel.get()}, {2, node}, {3, image},
                                              {4, text},        {5, list}, {6, item}};
    for (const auto& [tag, want] : expected) {
        SCOPED_TRACE(tag);
        Node* got = findNodeByTag(root.get(), tag);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->getDisplayedOpacity(), want->getDisplayedOpacity());
        EXPECT_EQ(got->getDisplayedColor(), want->getDisplayedColor());
    }
    // Taking the opacities as fractions of 255, 200 * 100 / 255 * 128 / 255 is about 39. Without
    // this line, two trees that both ignored their parents would agree with each other and pass.
    EXPECT_LT(findNodeByTag(root.get(), 3)->getDisplayedOpacity(), 100);  // the cascade did happen
    EXPECT_EQ(findNodeByTag(root.get(), 6)->getParent(),
              root->getChildByTag<ListView*>(5)->getInnerContainer());
}

TEST_F(LayoutTest, PictureNamesFoundInAScopeAreLookedUpAfreshWhenForgotten) {
    // Armatures loaded halfway through a layout may add sprite frames that
    // answer a picture name found as a file before.
    const std::string name = "image/icon.png";
    // Both textures are fetched up front so their pointers can serve as markers: a sprite drawn
    // from the file has icon, and one drawn from the frame added later has digits.
    Texture* icon = TextureCache::instance().addImage(resolvePictureFile(name));
    Texture* digits = TextureCache::instance().addImage(resolvePictureFile("image/digits.png"));
    ASSERT_TRUE(icon && digits);
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    {
        PictureLookupScope scope;
        RefPtr<Sprite> asFile(createPictureSprite(name));
        ASSERT_TRUE(asFile);
        EXPECT_EQ(asFile->getTexture(), icon);
        RefPtr<Sprite> again(createPictureSprite(name));
        ASSERT_TRUE(again);
        // The scope may remember where a name leads, but not the sprite itself, because a node can
        // have only one parent and each caller needs its own.
        EXPECT_NE(again.get(), asFile.get());  // a sprite of its own each time
        EXPECT_EQ(again->getTexture(), icon);
        EXPECT_EQ(again->getContentSize(), asFile->getContentSize());

        // The frame takes the very name of the existing file but uses the other texture and a 20
        // by 28 rectangle, so texture and size both reveal which source answered.
        frames.addSpriteFrame(SpriteFrame::createWithTexture(digits, Rect(0, 0, 20, 28)), name);
        // An open scope may still hold the earlier answer for this name, so it has to be dropped
        // once frames are added; otherwise the next lookup could return the file again.
        PictureLookupScope::forget();
        RefPtr<Sprite> asFrame(createPictureSprite(name));
        ASSERT_TRUE(asFrame);
        // The file still exists at this point, so this also fixes the priority: a sprite frame
        // wins over a file of the same name.
        EXPECT_EQ(asFrame->getTexture(), digits);
        EXPECT_EQ(asFrame->getContentSize(), Size(20, 28));
        // A name that is neither a frame nor a file gives null, so callers have to check the
        // result before using it.
        EXPECT_EQ(createPictureSprite("image/none.png"), nullptr);
    }
    // The frame cache outlives this test, and the name belongs to a real fixture picture. Left in
    // place, the frame would replace the icon in later tests and in the lookup just below.
    frames.removeSpriteFrameByName(name);
    // Outside any scope nothing is remembered.
    RefPtr<Sprite> outside(createPictureSprite(name));
    ASSERT_TRUE(outside);
    // With the frame gone and the scope closed, the name leads to the file again; a remembered
    // answer would still give the digits texture.
    EXPECT_EQ(outside->getTexture(), icon);
}
