/*
 * Keeps core tests apart from each other and makes drawing observable without a window. A test
 * gets a scene from runScene(), puts Marker nodes into it and advances the main loop with step();
 * the markers write their labels into one vector, so the order of its entries is the order of
 * drawing. The vector belongs to the test and must outlive the last draw of the markers that point
 * to it. RecordingRenderer stands in where a Renderer has to be passed, and keeps the fill colours
 * of the latest frame only.
 */
#pragma once
// Shared fixture of the core tests: a clean director per test and a renderer
// that records what is drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"

namespace enginetest {

class CoreTest : public ::testing::Test {
protected:
    // The director is one object for the whole process, so a scene left by one test would still
    // run in the next. Resetting on both sides also covers tests that don't use this fixture.
    void SetUp() override { engine::Director::instance().reset(); }
    void TearDown() override { engine::Director::instance().reset(); }

    engine::Director& director() { return engine::Director::instance(); }
    // Every frame gets the same dt: step(5) runs five loops and advances 5 * 0.02 = 0.1 in total.
    // A count of zero or less runs none.
    void step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) director().mainLoopStep(dt);
    }
    // A running scene to put nodes into.
    engine::Scene* runScene() {
        engine::Scene* s = engine::Scene::create();
        director().runWithScene(s);
        return s;
    }
};

// A node that reports its draw() into a shared log.
class Marker : public engine::Node {
public:
    static Marker* create(std::string name, std::vector<std::string>* log) {
        // The marker is autoreleased, so it has to be added to a parent or retained before the
        // pool is drained.
        auto* m = engine::createAutoreleased<Marker>();
        m->label = std::move(name);
        m->log = log;
        return m;
    }
    void draw(engine::Renderer&, const engine::Affine& t) override {
        // Without a log the marker still records the transform it was drawn with.
        if (log) log->push_back(label);
        lastWorld = t;
    }
    std::string label;
    std::vector<std::string>* log = nullptr;
    engine::Affine lastWorld;
};

// Records fills (the scene fade) and frames; draws nothing.
class RecordingRenderer : public engine::Renderer {
public:
    engine::Size getDesignSize() const override { return {1280, 720}; }
    // Design y grows upwards and pixel y downwards: (10, 20) becomes (10, 700). The same formula
    // undoes itself, so both directions share it.
    engine::Vec2 designToPixel(engine::Vec2 p) const override { return {p.x, 720 - p.y}; }
    engine::Vec2 pixelToDesign(engine::Vec2 px) const override { return {px.x, 720 - px.y}; }
    void beginFrame(engine::Color4B) override {
        ++frames;
        fills.clear();
    }
    void endFrame() override {}
    void drawTexturedQuad(engine::Texture*, const engine::Rect&, const engine::Vec2[4], engine::Color4B,
                          engine::BlendMode) override {}
    void drawTriangles(engine::Texture*, const std::vector<engine::TexturedVertex>&, const std::vector<int>&,
                       engine::BlendMode) override {}
    void fillPolygon(const std::vector<engine::Vec2>&, engine::Color4B color) override {
        fills.push_back(color);
    }
    void drawPolyline(const std::vector<engine::Vec2>&, bool, engine::Color4B, float) override {}
    void drawLine(engine::Vec2, engine::Vec2, engine::Color4B, float) override {}
    void pushClipRect(const engine::Rect&) override {}
    void popClipRect() override {}
    void pushRenderTarget(engine::Texture*) override {}
    void popRenderTarget() override {}

    int frames = 0;
    std::vector<engine::Color4B> fills;
};

}  // namespace enginetest
