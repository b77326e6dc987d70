/*
 * Redirects drawing into a texture by pushing that texture as a renderer's target and popping it
 * again. The calls without a renderer argument pick one and forward to the overloads that take it.
 * Between begin and end, active_ holds the renderer in use, and end must be given that same one.
 * renderNode and clear open such a section themselves when none is open, and otherwise draw into
 * the open one.
 */
#include "engine/render/render_texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* r = new RenderTexture();
    if (!r->initWithSize(width, height)) {
        r->release();
        return nullptr;
    }
    r->autorelease();
    return r;
}

RenderTexture::~RenderTexture() {
    if (active_) logError("render texture destroyed between begin() and end()");
    if (texture_) texture_->release();
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!init()) return false;
    Texture* t = Texture::createRenderTarget(width, height);
    if (!t) return false;
    // This object's own reference, given back by the destructor, which also covers the failure
    // returns below.
    t->retain();
    texture_ = t;
    sprite_ = Sprite::createWithTexture(t);
    if (!sprite_) return false;
    addChild(sprite_);
    return true;
}

Renderer* RenderTexture::pickRenderer() const {
    if (Renderer* r = Director::instance().getRenderer()) return r;
    return SdlRenderer::current();
}

void RenderTexture::begin() {
    Renderer* r = pickRenderer();
    if (!r) {
        logError("render texture: no renderer to draw with");
        return;
    }
    begin(*r);
}

void RenderTexture::beginWithClear(Color4B color) {
    Renderer* r = pickRenderer();
    if (!r) {
        logError("render texture: no renderer to draw with");
        return;
    }
    beginWithClear(*r, color);
}

void RenderTexture::end() {
    if (active_) end(*active_);
}

void RenderTexture::begin(Renderer& renderer) {
    if (active_) {
        logError("render texture: begin() twice without end()");
        return;
    }
    active_ = &renderer;
    treeOrder_ = std::make_unique<Node::TreeOrderScope>();
    renderer.pushRenderTarget(texture_);
}

void RenderTexture::beginWithClear(Renderer& renderer, Color4B color) {
    begin(renderer);
    // begin() reports no result. If a section was already open on another renderer, active_ still
    // points there and clearing this one would wipe the wrong target.
    if (active_ != &renderer) return;
    if (auto* sdl = dynamic_cast<SdlRenderer*>(&renderer)) {
        sdl->clearTarget(color);
    } else {
        // One point is one pixel here, so the texture's pixel size is also the polygon that fills
        // it.
        float w = float(texture_->getPixelWidth()), h = float(texture_->getPixelHeight());
        renderer.fillPolygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, color);
    }
}

void RenderTexture::end(Renderer& renderer) {
    if (active_ != &renderer) {
        logError("render texture: end() without begin()");
        return;
    }
    renderer.popRenderTarget();
    treeOrder_.reset();
    active_ = nullptr;
}

void RenderTexture::clear(Color4B color) {
    if (active_) {
        if (auto* sdl = dynamic_cast<SdlRenderer*>(active_)) sdl->clearTarget(color);
        return;
    }
    beginWithClear(color);
    end();
}

void RenderTexture::renderNode(Node* node) {
    if (!node) return;
    bool own = active_ == nullptr;
    if (own) begin();
    // begin() only logs when it finds no renderer, so active_ is the test for success.
    if (!active_) return;
    if (auto* scene = dynamic_cast<Scene*>(node)) {
        scene->render(*active_);
    } else {
        // visit() wants the parent's transform; a node without a parent is drawn as a root.
        Affine parent = node->getParent() ? node->getParent()->getNodeToWorldTransform() : Affine::identity();
        node->visit(*active_, parent);
    }
    if (own) end();
}

bool RenderTexture::saveToFile(const std::string& pngPath) {
    SDL_Surface* pixels = texture_->copyPixels();
    if (!pixels) {
        logError("render texture: cannot read pixels for %s", pngPath.c_str());
        return false;
    }
    bool ok = IMG_SavePNG(pixels, pngPath.c_str()) == 0;
    if (!ok) logError("render texture: cannot save %s: %s", pngPath.c_str(), IMG_GetError());
    SDL_FreeSurface(pixels);
    return ok;
}

}  // namespace engine
