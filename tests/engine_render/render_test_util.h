#pragma once
// Shared pieces of the render tests: an offscreen renderer, fixture pictures
// written with SDL into a temporary folder, pixel reads and a log capture.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

namespace rt {

using engine::Color4B;
using engine::Vec2;

inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jw_render_XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* dir = mkdtemp(buf.data());
    return dir ? std::string(dir) : std::string();
}

// Writes a PNG whose pixel (x, y) (top-left origin) is f(x, y).
inline std::string writePng(const std::string& dir, const std::string& name, int w, int h,
                            const std::function<Color4B(int, int)>& f) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = f(x, y);
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    std::string path = dir + "/" + name;
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return path;
}

inline std::string writeFile(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A solid picture.
inline std::string writeSolidPng(const std::string& dir, const std::string& name, int w, int h, Color4B c) {
    return writePng(dir, name, w, h, [c](int, int) { return c; });
}

// Pixels of the renderer's current target, read once.
class Snapshot {
public:
    explicit Snapshot(engine::SdlRenderer& r) : r_(r), s_(r.readPixels()) {}
    ~Snapshot() {
        if (s_) SDL_FreeSurface(s_);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    Color4B pixel(int x, int y) const {
        if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return Color4B(1, 2, 3, 4);
        auto* p = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    // The pixel under a design point of the main target.
    Color4B at(Vec2 design) const {
        Vec2 px = r_.designToPixel(design);
        return pixel(int(px.x), int(px.y));
    }

private:
    engine::SdlRenderer& r_;
    SDL_Surface* s_;
};

inline bool near(Color4B a, Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string str(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

#define EXPECT_COLOR_NEAR(actual, expected) \
    EXPECT_TRUE(rt::near((actual), (expected))) << "got " << rt::str(actual) << " want " << rt::str(expected)

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Warning) lines.push_back(text);
        });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    bool contains(const std::string& needle) const {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

// Draws `root` as a whole frame on `r` over `clear` and waits for its pixels.
inline void drawFrameOn(engine::SdlRenderer& r, engine::Node* root, Color4B clear = Color4B(0, 0, 0, 255)) {
    r.beginFrame(clear);
    if (root) root->visit(r, engine::Affine::identity());
    r.endFrame();
    r.finish();
}

// Offscreen renderer at 640x360 (half the design size) and a temporary folder.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        ASSERT_FALSE(dir.empty());
        renderer = engine::SdlRenderer::createOffscreen(640, 360);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        delete renderer;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Draws `root` as a whole frame over `clear`.
    void drawFrame(engine::Node* root, Color4B clear = Color4B(0, 0, 0, 255)) {
        drawFrameOn(*renderer, root, clear);
    }

    std::string dir;
    engine::SdlRenderer* renderer = nullptr;
};

// A render test that starts and ends with empty picture and frame caches
// (and waits for pictures still loading before it ends).
class CacheRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::TextureCache::instance().removeAllTextures();
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    }
    void TearDown() override {
        engine::TextureCache::instance().waitForAsync(5.0);
        engine::TextureCache::instance().setDecodeOnDemand(false);
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
        RenderTest::TearDown();
    }
};

}  // namespace rt
