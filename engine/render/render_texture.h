#pragma once
// Draws node trees into a texture, then shows that texture as a sprite (the
// pause screen's snapshot of the battle). Between begin() and end() every
// draw goes into the texture: one design point per pixel, y up, the origin at
// the texture's bottom-left, so a scene drawn with its usual transforms fills
// a design-sized texture exactly.
//
// The drawing happens at once (not at the next frame), on the director's
// renderer, or on the most recent SdlRenderer when the director has none.

#include <memory>
#include <string>

#include "engine/core/node.h"

namespace engine {

class Renderer;
class Sprite;
class Texture;

class RenderTexture : public Node {
public:
    // Size in design points (= texture pixels). nullptr when no texture can be made.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    // begin() keeps what the texture holds; beginWithClear() replaces it.
    void begin();
    void beginWithClear(Color4B color);
    void end();
    void begin(Renderer& renderer);
    void beginWithClear(Renderer& renderer, Color4B color);
    void end(Renderer& renderer);
    // Clears the texture outside begin/end.
    void clear(Color4B color);

    // Draws `node` where it stands on screen (with its parent's transforms):
    // a scene as a whole, global z orders included; any other node with its
    // whole subtree in tree order. Calls begin/end itself
    // unless already between them.
    void renderNode(Node* node);

    Texture* getTexture() const { return texture_; }
    // The child sprite that shows the texture, centred on this node's position.
    Sprite* getSprite() const { return sprite_; }
    // Writes the texture as PNG; false (logged) on failure.
    bool saveToFile(const std::string& pngPath);

private:
    Renderer* pickRenderer() const;
    Texture* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
    Renderer* active_ = nullptr;
    // Held between begin() and end(): what is drawn into the texture stays
    // in it, global z orders included, instead of waiting for the scene's
    // global-z turn on the screen.
    std::unique_ptr<Node::TreeOrderScope> treeOrder_;
};

}  // namespace engine
