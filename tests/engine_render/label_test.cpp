// Text labels drawn offscreen with a TrueType font (Latin and Chinese).

#include "engine/render/label.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"
#include "render_test_util.h"

using namespace engine;
using rt::Snapshot;

namespace {

const Color4B kBlack(0, 0, 0, 255);

class LabelTest : public rt::RenderTest {
protected:
    // Pixels in a design rectangle that differ from black.
    int inkIn(const Rect& box, Color4B* sample = nullptr) {
        Snapshot s(*renderer);
        Vec2 a = renderer->designToPixel(box.origin),
             b = renderer->designToPixel({box.getMaxX(), box.getMaxY()});
        int count = 0;
        for (int y = int(b.y); y < int(a.y); ++y)
            for (int x = int(a.x); x < int(b.x); ++x) {
                Color4B c = s.pixel(x, y);
                if (!rt::near(c, kBlack, 10)) {
                    ++count;
                    if (sample) *sample = c;
                }
            }
        return count;
    }
};

TEST_F(LabelTest, LatinAndChineseTextRenderInsideTheirBox) {
    for (const char* text : {"Hello", "西游记 齐天大圣"}) {
        SCOPED_TRACE(text);
        RefPtr<Label> label(Label::create(text, 40));
        ASSERT_TRUE(label);
        Size size = label->getContentSize();
        EXPECT_GT(size.width, 40.f);
        EXPECT_GT(size.height, 20.f);
        label->setPosition(640, 360);
        drawFrame(label.get());
        Rect box = label->getBoundingBox();
        int ink = inkIn(box);
        EXPECT_GT(ink, 30) << "no text drawn";
        EXPECT_LT(ink, int(box.size.width * box.size.height / 4 * 0.9f)) << "box filled, not text";
        // Nothing outside the box.
        EXPECT_EQ(inkIn(Rect(box.getMinX() - 200, box.getMinY(), 150, box.size.height)), 0);
    }
}

TEST_F(LabelTest, ColourOutlineAndNodeTint) {
    RefPtr<Label> label(Label::create("Wukong", 48));
    label->setTextColor(Color4B(0, 255, 0, 255));
    label->enableOutline(Color4B(255, 0, 0, 255), 3);
    label->setPosition(640, 360);
    drawFrame(label.get());
    Snapshot s(*renderer);
    Rect box = label->getBoundingBox();
    int green = 0, red = 0;
    Vec2 a = renderer->designToPixel(box.origin), b = renderer->designToPixel({box.getMaxX(), box.getMaxY()});
    for (int y = int(b.y); y < int(a.y); ++y)
        for (int x = int(a.x); x < int(b.x); ++x) {
            Color4B c = s.pixel(x, y);
            if (c.g > 200 && c.r < 60) ++green;
            if (c.r > 200 && c.g < 60) ++red;
        }
    EXPECT_GT(green, 10);
    EXPECT_GT(red, 10);
    // The node's colour tints the picture: green text times (0,0,255) is black.
    label->disableEffect();
    label->setColor(Color3B(0, 0, 255));
    drawFrame(label.get());
    EXPECT_EQ(inkIn(label->getBoundingBox()), 0);
}

TEST_F(LabelTest, WrapsToItsWidthAndAligns) {
    struct Case {
        const char* text;
        float width;
    };
    for (const Case& c :
         {Case{"the monkey king rides a cloud far away", 200}, Case{"西游记西游记西游记西游记西游记", 150}}) {
        SCOPED_TRACE(c.text);
        RefPtr<Label> label(Label::createWithTTF(c.text, "", 30, Size(c.width, 0)));
        EXPECT_GT(label->getLineCount(), 1);
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width);
        RefPtr<Label> oneLine(Label::createWithTTF(c.text, "", 30));
        EXPECT_EQ(oneLine->getLineCount(), 1);
        EXPECT_GT(oneLine->getContentSize().width, c.width);
        EXPECT_GT(label->getContentSize().height, oneLine->getContentSize().height);
    }
    RefPtr<Label> lines(Label::create("a\nb\nc", 20));
    EXPECT_EQ(lines->getLineCount(), 3);

    // In a wide box, right alignment puts the ink at the right.
    RefPtr<Label> right(Label::createWithTTF("ok", "", 30, Size(400, 60), TextHAlignment::Right));
    right->setAnchorPoint({0, 0});
    right->setPosition(100, 100);
    drawFrame(right.get());
    EXPECT_EQ(inkIn(Rect(100, 100, 300, 60)), 0);
    EXPECT_GT(inkIn(Rect(400, 100, 100, 60)), 10);
    right->setHorizontalAlignment(TextHAlignment::Left);
    drawFrame(right.get());
    EXPECT_GT(inkIn(Rect(100, 100, 100, 60)), 10);
    EXPECT_EQ(inkIn(Rect(300, 100, 200, 60)), 0);
}

TEST_F(LabelTest, RendersAgainOnlyWhenTextOrStyleChanges) {
    RefPtr<Label> label(Label::create("100", 24));
    label->setPosition(200, 200);
    drawFrame(label.get());
    drawFrame(label.get());
    EXPECT_EQ(label->getRenderCount(), 1);
    label->setString("100");
    label->setPosition(300, 300);
    label->setOpacity(100);
    drawFrame(label.get());
    EXPECT_EQ(label->getRenderCount(), 1);
    float oldWidth = label->getContentSize().width;
    label->setString("100000");
    EXPECT_GT(label->getContentSize().width, oldWidth);  // measured at once
    EXPECT_EQ(label->getRenderCount(), 1);               // drawn later
    label->setTextColor(Color4B(255, 0, 0, 255));
    drawFrame(label.get());
    EXPECT_EQ(label->getRenderCount(), 2);
    label->setString("");
    drawFrame(label.get());
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, MissingFontFallsBackAndLogs) {
    rt::LogCapture log;
    RefPtr<Label> label(Label::createWithTTF("fallback", "font/no_such_font.ttf", 30));
    ASSERT_TRUE(label);
    EXPECT_TRUE(log.contains("no_such_font.ttf"));
    label->setPosition(640, 360);
    drawFrame(label.get());
    EXPECT_GT(inkIn(label->getBoundingBox()), 10);
}

// Widths are remembered per font and font names per search paths: the same
// text measures by the font it is set in, and a font name follows the search
// paths when they change.
TEST_F(LabelTest, MeasuredWidthsFollowTheFontItsSizeAndTheSearchPaths) {
    const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(sans)) GTEST_SKIP() << "no second font installed";
    const std::string text = "Journey West 123";
    RefPtr<Label> small(Label::create(text, 20));
    RefPtr<Label> large(Label::create(text, 40));
    EXPECT_GT(large->getContentSize().width, small->getContentSize().width * 1.6f);

    FileSystem& fs = FileSystem::instance();
    const std::string savedDefault = fs.getDefaultPath();
    const std::vector<std::string> savedPaths = fs.getSearchPaths();
    for (const char* folder : {"a/font", "b/font"}) std::filesystem::create_directories(dir + "/" + folder);
    std::filesystem::copy_file(sans, dir + "/a/font/x.ttf");
    std::filesystem::copy_file(Label::getDefaultFontFile(), dir + "/b/font/x.ttf");
    fs.setDefaultPath(dir + "/a");
    fs.setSearchPaths({});
    RefPtr<Label> inSans(Label::createWithTTF(text, "font/x.ttf", 20));
    EXPECT_NE(inSans->getContentSize().width, small->getContentSize().width);
    fs.setDefaultPath(dir + "/b");
    RefPtr<Label> inDefault(Label::createWithTTF(text, "font/x.ttf", 20));
    EXPECT_EQ(inDefault->getContentSize().width, small->getContentSize().width);
    // Laying out again (a style change) measures the same.
    inSans->setTextColor(Color4B(255, 0, 0, 255));
    inSans->enableOutline(Color4B(0, 0, 0, 255), 0);
    EXPECT_NE(inSans->getContentSize().width, inDefault->getContentSize().width);
    fs.setDefaultPath(savedDefault);
    fs.setSearchPaths(savedPaths);
}

}  // namespace

namespace {

// The label's picture as bytes (empty for none), to compare two labels.
std::vector<uint8_t> pictureOf(Label& label) {
    Texture* t = label.getTexture();
    if (!t) return {};
    SDL_Surface* px = t->copyPixels();
    if (!px) return {};
    std::vector<uint8_t> bytes;
    for (int y = 0; y < px->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(px->pixels) + y * px->pitch;
        bytes.insert(bytes.end(), row, row + px->w * 4);
    }
    bytes.push_back(uint8_t(px->w));
    bytes.push_back(uint8_t(px->h));
    SDL_FreeSurface(px);
    return bytes;
}

// A label in a fixed box is as large as the box whatever its text, so it
// measures its lines only when they are needed. Whatever it went through,
// it must then show and count exactly what a label made with its final text
// and style shows.
TEST_F(LabelTest, BoxedLabelsShowTheSameAsFreshOnesAfterChanges) {
    struct Case {
        const char* first;
        const char* last;
        Size box;
        int outline;
    };
    const Case cases[] = {
        {"29.58", "13.2", Size(90, 90), 1},
        {"", "西游记西游记西游记西游记西游记", Size(150, 200), 0},
        {"one line", "the monkey king rides a cloud far away", Size(200, 120), 2},
        {"text", "", Size(80, 40), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        RefPtr<Label> changed(
            Label::createWithTTF(c.first, "", 24, c.box, TextHAlignment::Center, TextVAlignment::Center));
        changed->enableOutline(kBlack, c.outline);
        EXPECT_EQ(changed->getContentSize(), c.box);
        (void)pictureOf(*changed);  // drawn once with the first text
        for (const char* step : {"0.1", "西游", c.last}) changed->setString(step);
        EXPECT_EQ(changed->getContentSize(), c.box);

        RefPtr<Label> fresh(
            Label::createWithTTF(c.last, "", 24, c.box, TextHAlignment::Center, TextVAlignment::Center));
        fresh->enableOutline(kBlack, c.outline);
        RefPtr<Label> unboxed(Label::createWithTTF(c.last, "", 24, Size(c.box.width, 0)));
        unboxed->enableOutline(kBlack, c.outline);
        EXPECT_EQ(changed->getLineCount(), unboxed->getLineCount());
        EXPECT_EQ(pictureOf(*changed), pictureOf(*fresh));
        EXPECT_EQ(changed->getTexture() == nullptr, std::string(c.last).empty());
    }
}

// Fonts are remembered per label, but a change of the default font reaches
// labels that use it the next time they are laid out.
TEST_F(LabelTest, DefaultFontChangeReachesLabelsLaidOutAgain) {
    const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(sans)) GTEST_SKIP() << "no second font installed";
    const std::string savedDefault = Label::getDefaultFontFile();
    RefPtr<Label> label(Label::create("Journey 12", 30));
    const float before = label->getContentSize().width;
    Label::setDefaultFontFile(sans);
    RefPtr<Label> inSans(Label::create("Journey 12", 30));
    EXPECT_NE(inSans->getContentSize().width, before);
    label->setString("Journey 123");
    label->setString("Journey 12");
    EXPECT_EQ(label->getContentSize().width, inSans->getContentSize().width);
    Label::setDefaultFontFile(savedDefault);
    label->setString("Journey 1");
    label->setString("Journey 12");
    EXPECT_EQ(label->getContentSize().width, before);
}

// Labels of every size share one open font per file: each must still measure
// and draw at its own size, whatever size was used last.
TEST_F(LabelTest, SizesOfOneFontMeasureAndDrawAsIfAlone) {
    const char* text = "西游 Journey 29.58";
    RefPtr<Label> small(Label::createWithTTF(text, "", 19));
    const Size smallSize = small->getContentSize();
    const std::vector<uint8_t> smallPicture = pictureOf(*small);
    ASSERT_FALSE(smallPicture.empty());
    RefPtr<Label> large(Label::createWithTTF(text, "", 41));
    const std::vector<uint8_t> largePicture = pictureOf(*large);
    EXPECT_GT(large->getContentSize().height, smallSize.height * 1.8f);
    // Laid out and drawn again after the other size was used.
    small->setString("x");
    small->setString(text);
    small->setTextColor(Color4B(255, 255, 0, 255));
    small->setTextColor(Color4B(255, 255, 255, 255));
    EXPECT_EQ(small->getContentSize(), smallSize);
    EXPECT_EQ(pictureOf(*small), smallPicture);
    RefPtr<Label> smallAgain(Label::createWithTTF(text, "", 19));
    EXPECT_EQ(smallAgain->getContentSize(), smallSize);
    large->setTextColor(Color4B(0, 255, 0, 255));
    large->setTextColor(Color4B(255, 255, 255, 255));
    EXPECT_EQ(pictureOf(*large), largePicture);
    // Sizes that take turns often get faces of their own: still the same
    // pictures, outline included.
    RefPtr<Label> outlined(Label::createWithTTF(text, "", 27));
    outlined->enableOutline(Color4B(200, 0, 0, 255), 2);
    const std::vector<uint8_t> outlinedPicture = pictureOf(*outlined);
    RefPtr<Label> outlinedSmall(Label::createWithTTF(text, "", 19));
    outlinedSmall->enableOutline(Color4B(200, 0, 0, 255), 2);
    const std::vector<uint8_t> outlinedSmallPicture = pictureOf(*outlinedSmall);
    for (int turn = 0; turn < 12; ++turn) {
        SCOPED_TRACE(turn);
        for (Label* label : {small.get(), large.get(), outlined.get(), outlinedSmall.get()}) {
            label->setString("x");
            label->setString(text);
        }
        EXPECT_EQ(small->getContentSize(), smallSize);
        EXPECT_EQ(pictureOf(*small), smallPicture);
        EXPECT_EQ(pictureOf(*large), largePicture);
        EXPECT_EQ(pictureOf(*outlined), outlinedPicture);
        EXPECT_EQ(pictureOf(*outlinedSmall), outlinedSmallPicture);
    }
}

// A count-down in a box of fixed size keeps its texture while its text
// changes: what is on screen after each change is what a fresh label shows,
// on both renderers; a texture someone else holds is left alone.
TEST_F(LabelTest, ABoxedCountDownUpdatesItsTextureInPlace) {
    auto screen = [](SdlRenderer& r, Node* node) {
        rt::drawFrameOn(r, node);
        AutoreleasePool::instance().drain();  // as the director does after each frame
        Snapshot s(r);
        std::vector<Color4B> px;
        for (int y = 0; y < s.height(); y += 2)
            for (int x = 0; x < s.width(); ++x) px.push_back(s.pixel(x, y));
        return px;
    };
    auto boxed = [](const char* text) {
        Label* l = Label::createWithTTF(text, "", 18, Size(104, 104), TextHAlignment::Center,
                                        TextVAlignment::Center);
        l->enableOutline(kBlack, 1);
        l->setPosition(300, 200);
        return RefPtr<Label>(l);
    };
    std::unique_ptr<SdlRenderer> gpu(SdlRenderer::createOffscreenAccelerated(640, 360));
    std::vector<SdlRenderer*> renderers{renderer};
    if (gpu) renderers.push_back(gpu.get());
    for (SdlRenderer* r : renderers) {
        SCOPED_TRACE(r->isSoftware() ? "software" : "accelerated");
        RefPtr<Label> countDown = boxed("29.58");
        (void)screen(*r, countDown.get());
        Texture* texture = countDown->getTexture();
        for (const char* text : {"29.56", "3.10", "0.30", "12.88"}) {
            SCOPED_TRACE(text);
            countDown->setString(text);
            const std::vector<Color4B> shown = screen(*r, countDown.get());
            EXPECT_EQ(countDown->getTexture(), texture);
            RefPtr<Label> fresh = boxed(text);
            EXPECT_TRUE(shown == screen(*r, fresh.get()));
        }
        RefPtr<Texture> held(texture);
        const std::vector<uint8_t> before = pictureOf(*countDown);
        countDown->setString("1.00");
        (void)screen(*r, countDown.get());
        EXPECT_NE(countDown->getTexture(), texture);
        SDL_Surface* still = held->copyPixels();
        ASSERT_TRUE(still);
        EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(still->pixels),
                                       static_cast<uint8_t*>(still->pixels) + still->pitch * still->h),
                  std::vector<uint8_t>(before.begin(), before.end() - 2));
        SDL_FreeSurface(still);
    }
    AutoreleasePool::instance().drain();
}

}  // namespace
