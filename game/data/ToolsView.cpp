// The visual half of Tools: widgets, digit labels, armatures and the small
// ready-made animations shared by the screens.

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "data/Tools.h"
#include "data/UIAction.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/actions.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/label_atlas.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/widgets.h"

using engine::Vec2;

// The ticker's sprite and both its labels are retained through hold(), so these pointers stay
// valid even after the screen that showed them is destroyed. initZhanLiTips drops the references.
engine::Sprite* Tools::_dispri = nullptr;
engine::LabelAtlas* Tools::_atlas0 = nullptr;
engine::LabelAtlas* Tools::_atlas1 = nullptr;
Vec2 Tools::_upVec, Tools::_mideVec, Tools::_downVec;
// Picks the label that brings in the next number: 1 means _atlas1, anything else _atlas0.
// endZhanLiStep flips it after each tip.
int Tools::_zlfocus = 0;
// True from the moment updateZhanLi starts a tip until endZhanLiStep runs; it keeps a second tip
// from starting on the same labels.
bool Tools::_isShowZLing = false;
// Tips waiting their turn, oldest first. The tip being shown stays at the front until its
// animation has ended.
std::vector<rollTip> Tools::_zhanlinumv;
int UIAction::_actionCount = 0;

namespace {

engine::Color4B opaque(engine::Color3B c) { return engine::Color4B(c.r, c.g, c.b, 255); }

// The decimal digits of n (its absolute value).
std::string digitsOf(int n) {
    // Widened before the sign is dropped, because negating the smallest int would overflow:
    // -2147483648 gives "2147483648".
    long long v = n;
    return std::to_string(v < 0 ? -v : v);
}

// Keeps `value` referenced while `slot` points at it.
template <class T>
void hold(T*& slot, T* value) {
    // Retain comes before release, so storing the object the slot already holds cannot destroy it.
    // A null value just empties the slot.
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace

// ---------------------------------------------------------------- texts

engine::ui::Text* Tools::createText(const std::string& text, const std::string& font, int size,
                                    Vec2 position) {
    engine::ui::Text* t = engine::ui::Text::create(text, font, static_cast<float>(size));
    if (!t) return nullptr;
    t->setTextColor(engine::Color4B(255, 255, 0, 255));
    t->setAnchorPoint(Vec2(0.5f, 0.5f));
    t->setPosition(position);
    return t;
}

void Tools::judgTextColor(engine::ui::Text* text, int a, int b, engine::Color3B x, engine::Color3B y,
                          bool both) {
    if (!text) return;
    // The order is b first, then a: with a = 10 and b = 3 the text reads "3/10", or only "10" when
    // `both` is false.
    text->setString(both ? intToString(b) + "/" + intToString(a) : intToString(a));
    judgTextColor2(text, a, b, x, y);
}

void Tools::judgTextColor2(engine::ui::Text* text, int a, int b, engine::Color3B x, engine::Color3B y) {
    if (!text) return;
    // Colour x applies only while b is below a; equality already gives y.
    text->setTextColor(opaque(b < a ? x : y));
}

void Tools::refshCountDownText(engine::ui::Text* text, float seconds) {
    if (text) text->setString(countDownText(seconds));
}

// ---------------------------------------------------------------- digit labels

engine::LabelAtlas* Tools::createLabelAtlas(int n, const std::string& prefix, Vec2 position, int type) {
    struct Atlas {
        const char* picture;
        int w, h;
        Vec2 anchor;
    };
    // Indexed by `type`. Each row gives the picture, the size of one character cell and the
    // anchor, so a new row also needs the array size and the range check below changed.
    static const Atlas kAtlases[4] = {
        {"number/num_damage.png", 22, 32, Vec2(0.f, 1.f)},
        {"number/num_yellow.png", 14, 19, Vec2(0.f, 0.5f)},
        {"number/num_blue.png", 14, 19, Vec2(0.f, 0.5f)},
        {"image/picnum.png", 25, 30, Vec2(0.f, 0.5f)},
    };
    // Guards the table index; callers must expect null for an unknown type as well as for a failed
    // load.
    if (type < 0 || type > 3) return nullptr;
    const Atlas& a = kAtlases[type];
    engine::LabelAtlas* label = engine::LabelAtlas::create(prefix + intToString(n), a.picture, a.w, a.h, '0');
    if (!label) return nullptr;
    label->setAnchorPoint(a.anchor);
    label->setPosition(position);
    return label;
}

engine::LabelAtlas* Tools::FadeNumber(int n, const std::string& prefix, Vec2 position, int type) {
    engine::LabelAtlas* label = createLabelAtlas(n, prefix, position, type);
    if (!label) return nullptr;
    // The label is not attached to anything here, so the caller has to add it to a node. After
    // rising 150 units and fading for 1 second it removes itself, so the returned pointer should
    // not be kept beyond that.
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(1.f, Vec2(0.f, 150.f)), engine::FadeOut::create(1.f)),
        engine::RemoveSelf::create()));
    return label;
}

// ---------------------------------------------------------------- nodes and resources

engine::Node* Tools::findNodeByTag(engine::Node* node, int tag) {
    if (!node) return nullptr;
    // The node itself is tested before its children, and each child's whole subtree before the
    // next child. With duplicate tags the first match in that order wins.
    if (node->getTag() == tag) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findNodeByTag(child, tag)) return found;
    return nullptr;
}

bool Tools::loadArmature(const std::string& name) {
    auto& fs = engine::FileSystem::instance();
    std::string description;
    // ".ExportJson" wins when both description formats exist. Without either one nothing is
    // registered and the result is false.
    if (fs.isFileExist(name + ".ExportJson"))
        description = name + ".ExportJson";
    else if (fs.isFileExist(name + ".csb"))
        description = name + ".csb";
    else
        return false;
    auto& library = engine::ArmatureLibrary::instance();
    bool anyPair = false;
    // Tries the picture and sheet pairs numbered 0 to 5, such as "hero0.png" with "hero0.plist". A
    // missing pair is skipped rather than ending the search, so gaps in the numbering are allowed.
    for (int i = 0; i < 6; ++i) {
        std::string picture = name + std::to_string(i) + ".png";
        std::string sheet = name + std::to_string(i) + ".plist";
        if (!fs.isFileExist(picture) || !fs.isFileExist(sheet)) continue;
        anyPair = true;
        library.addArmatureFile(picture, sheet, description);
    }
    // A description without pictures still makes its armatures known.
    if (!anyPair) library.addDescription(description);
    return true;
}

bool Tools::isArmatureResource2(const std::string& path) {
    return engine::FileSystem::instance().isFileExist(path);
}

engine::Armature* Tools::createArmaturePlayMov(const std::string& armature, const std::string& movement) {
    engine::Armature* arm = engine::Armature::create(armature);
    // The movement starts at once, but the caller still has to add the armature to a node.
    if (arm) arm->play(movement);
    return arm;
}

engine::Armature* Tools::textcallfuncAnimEff(const std::string& movement, std::function<void()> callback) {
    engine::Armature* arm = engine::Armature::create("TX");
    if (!arm) return nullptr;
    // The listener is set before play() so that the end of the movement cannot be missed. The
    // callback runs first, while the armature is still attached, and then the armature removes
    // itself. Other movement events are ignored.
    arm->setMovementEventListener(
        [cb = std::move(callback)](engine::Armature* a, engine::MovementEventType type, const std::string&) {
            if (type != engine::MovementEventType::Complete) return;
            if (cb) cb();
            a->stop();
            a->removeFromParent();
        });
    arm->play(movement);
    return arm;
}

void Tools::installExclamation(engine::Node* node, bool on) {
    if (!node) return;
    // The fixed tag is how later calls find the mark again, so that repeated "on" calls reuse one
    // mark. No other child of the node may use it.
    constexpr int kTag = 99999;
    if (!on) {
        node->removeChildByTag(kTag);
        return;
    }
    engine::Node* mark = node->getChildByTag(kTag);
    if (!mark) {
        engine::Armature* arm = engine::Armature::create("tishiAnimation");
        if (!arm) return;
        arm->play(0);
        // Centred on the node's size at creation, for example (40, 30) in an 80 x 60 node. A later
        // resize does not move the mark.
        engine::Size s = node->getContentSize();
        arm->setPosition(Vec2(s.width / 2, s.height / 2));
        node->addChild(arm, 10, kTag);
        mark = arm;
    }
    // Also brings back an existing mark that was hidden in the meantime.
    mark->setVisible(true);
}

engine::Sprite* Tools::MakeSpiteGray(engine::Sprite* picture) {
    if (!picture || !picture->getTexture()) return nullptr;
    // Works on a copy, because the texture may be shared by other sprites that must keep their
    // colours.
    SDL_Surface* px = picture->getTexture()->copyPixels();
    if (!px) return nullptr;
    if (SDL_LockSurface(px) == 0) {
        for (int y = 0; y < px->h; ++y) {
            // Rows are stepped by pitch, not by 4 * w, since a surface may pad its rows.
            auto* row = static_cast<uint8_t*>(px->pixels) + y * px->pitch;
            for (int x = 0; x < px->w; ++x) {
                uint8_t* p = row + 4 * x;  // R, G, B, A bytes
                float grey = 0.1f * p[0] + 0.6f * p[1] + 0.3f * p[2];
                // The weights add up to 1, but float rounding could land just above 255, and
                // converting such a value to a byte is not defined. Alpha is left as it was.
                uint8_t g = static_cast<uint8_t>(grey > 255.f ? 255.f : grey);
                p[0] = p[1] = p[2] = g;
            }
        }
        SDL_UnlockSurface(px);
    }
    engine::Texture* grey = engine::Texture::createWithSurface(px, true);
    if (!grey) return nullptr;
    // The whole texture was copied, not just this sprite's part of it, so the original rectangle
    // and rotation flag still select the same picture.
    return engine::Sprite::createWithTexture(grey, picture->getTextureRect(),
                                             picture->isTextureRectRotated());
}

// ---------------------------------------------------------------- small animations

void Tools::showTips(engine::Node* node, const std::string& text, Vec2 position) {
    if (!node) return;
    engine::ui::Text* t = engine::ui::Text::create(text, "", 36.f);
    if (!t) return;
    t->setTextColor(engine::Color4B(255, 0, 0, 255));
    t->setPosition(position);
    // Order 20 puts text tips above the picture tips of showImageTips, which use 10, on the same
    // node.
    node->addChild(t, 20);
    t->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.7f, Vec2(0.f, 150.f)), engine::FadeOut::create(0.7f)),
        engine::RemoveSelf::create()));
}

void Tools::showImageTips(engine::Node* node, const std::string& picture, Vec2 position) {
    if (!node) return;
    engine::Sprite* s = engine::Sprite::create(picture);
    if (!s) return;
    s->setPosition(position);
    node->addChild(s, 10);
    // The move and the fade run together for 0.7 seconds; only then does the sprite remove itself,
    // so no caller has to clean up.
    s->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.7f, Vec2(0.f, 150.f)), engine::FadeOut::create(0.7f)),
        engine::RemoveSelf::create()));
}

void Tools::scaleSize(engine::Node* node) {
    if (!node) return;
    // A pop effect: from half size to 1.1 in 0.2 seconds, then back to 1.0 in 0.1. The node ends
    // at scale 1.0 whatever scale it had before.
    node->setScale(0.5f);
    node->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.1f), engine::FadeIn::create(0.2f)),
        engine::ScaleTo::create(0.1f, 1.0f)));
}

void Tools::overturnEffeInAndOut(engine::Node* out, engine::Node* in, bool direction) {
    if (!out || !in) return;
    // With `direction` true, `out` turns from 0 to -90 degrees and `in` starts from 90; false
    // mirrors both. The nodes are swapped at the quarter turn, when `out` is edge-on and the
    // change cannot be seen.
    const float outTo = direction ? -90.f : 90.f;
    const float inFrom = -outTo;
    // Keeps `in` alive until the callback 0.3 seconds later, even if it is removed from its parent
    // by then. It is not hidden here, so the caller should pass it invisible.
    engine::RefPtr<engine::Node> inHeld(in);
    out->runAction(engine::Sequence::create(engine::OrbitTurn::create(0.3f, 0.f, outTo),
                                            engine::CallFuncN::create([inHeld, inFrom](engine::Node* o) {
                                                inHeld->setVisible(true);
                                                o->setVisible(false);
                                                inHeld->runAction(
                                                    engine::OrbitTurn::create(0.3f, inFrom, -inFrom));
                                            })));
}

void Tools::createArmatureNumber3(engine::Node* node, int n) {
    if (!node) return;
    constexpr int kFirstTag = 29900, kDigits = 6;
    // The digit armatures are kept and reused under tags 29900 to 29905. All are hidden first, so
    // going from 137 to 42 leaves no third digit behind.
    for (int i = 0; i < kDigits; ++i)
        if (engine::Node* c = node->getChildByTag(kFirstTag + i)) c->setVisible(false);
    std::string digits = digitsOf(n);
    // Only the last six digits fit the slots: 1234567 is shown as 234567.
    if (digits.size() > kDigits) digits = digits.substr(digits.size() - kDigits);
    const int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        auto* arm = dynamic_cast<engine::Armature*>(node->getChildByTag(kFirstTag + i));
        if (!arm) {
            arm = engine::Armature::create("hitshuziAnimation");
            if (!arm) return;
            node->addChild(arm, 0, kFirstTag + i);
        }
        arm->setVisible(true);
        arm->play(std::string("hit") + digits[static_cast<size_t>(i)]);
        // Spreads the digits around the node's origin, 36 units apart: three digits stand at x =
        // -54, -18 and 18.
        arm->setPosition(Vec2(36.f * i - 36.f * count / 2.f, 0.f));
    }
    node->setContentSize(engine::Size(36.f * count, node->getContentSize().height));
}

void Tools::createArmatureNumber2(engine::Node* node, int n) {
    if (!node) return;
    const std::string digits = digitsOf(n);
    const int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        // Unlike createArmatureNumber3, each call makes new armatures, and each one removes itself
        // when its movement completes.
        engine::Armature* arm = engine::Armature::create("shuziAnimation");
        if (!arm) return;
        arm->setPosition(Vec2(54.f * i - 54.f * count / 2.f, 0.f));
        node->addChild(arm, 0, 1000 + i);
        arm->setMovementEventListener(
            [](engine::Armature* a, engine::MovementEventType type, const std::string&) {
                if (type == engine::MovementEventType::Complete) a->removeFromParent();
            });
        const char d = digits[static_cast<size_t>(i)];
        // In a number of several digits the first one has its own movement and starts at once; the
        // rest follow 0.05 seconds apart. For 305 that is "zhanji03", then "zhanji0", then
        // "zhanji5". A single digit takes the plain movement.
        if (count > 1 && i == 0) {
            arm->play(std::string("zhanji0") + d);
        } else {
            std::string movement = std::string("zhanji") + d;
            arm->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f * i),
                                                    engine::CallFuncN::create([movement](engine::Node* self) {
                                                        static_cast<engine::Armature*>(self)->play(movement);
                                                    })));
        }
    }
    node->setContentSize(engine::Size(54.f * count, node->getContentSize().height));
}

// ---------------------------------------------------------------- power-change ticker

void Tools::initZhanLiTips(engine::Node* node, Vec2 position, const std::string& picture) {
    // The old state is cleared before `node` is checked, so a null node simply shuts the ticker
    // down. Clearing _isShowZLing matters: if the previous screen went away during a tip,
    // endZhanLiStep never ran and the flag would block all later tips.
    _zlfocus = 0;
    _isShowZLing = false;
    _zhanlinumv.clear();
    hold(_dispri, static_cast<engine::Sprite*>(nullptr));
    hold(_atlas0, static_cast<engine::LabelAtlas*>(nullptr));
    hold(_atlas1, static_cast<engine::LabelAtlas*>(nullptr));
    if (!node) return;
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (!sprite) return;
    sprite->setPosition(position);
    sprite->setVisible(false);
    node->addChild(sprite, 21);
    hold(_dispri, sprite);
    const engine::Size s = sprite->getContentSize();
    const float w = s.width, h = s.height;
    // The labels are children of the sprite, so their positions are relative to its corner and
    // they are hidden along with it.
    hold(_atlas0, createLabelAtlas(0, "", Vec2(w / 2, h / 2 + 40), 3));
    hold(_atlas1, createLabelAtlas(0, "", Vec2(w / 2, h / 2), 3));
    if (_atlas0) sprite->addChild(_atlas0, 1);
    if (_atlas1) sprite->addChild(_atlas1, 1);
    // A number enters at _upVec, rests at _mideVec and leaves at _downVec. For a sprite 60 high
    // these are y = 80, 30 and -10.
    _upVec = Vec2(w / 2, h / 2 + 50);
    _mideVec = Vec2(w / 2, h / 2);
    _downVec = Vec2(w / 2, h / 2 - 40);
}

void Tools::setZhanLiInVect(int value, const std::string& picture) {
    // Only queues the tip; updateZhanLi shows the queue one by one.
    _zhanlinumv.push_back({value, picture});
}

void Tools::updateZhanLi(float) {
    // Meant to be called repeatedly; each call starts at most one tip. With 100 and 120 queued,
    // 100 comes in on _atlas0, and once endZhanLiStep has run, the next call brings 120 in on
    // _atlas1 while 100 drops out.
    if (_zhanlinumv.empty() || _isShowZLing) return;
    if (!_dispri || !_atlas0 || !_atlas1) {
        _zhanlinumv.clear();  // no ticker on this screen: nothing to show
        return;
    }
    _isShowZLing = true;
    // Must be read before the sprite is shown, as it tells below whether an earlier number is on
    // display.
    const bool wasVisible = _dispri->isVisible();
    _dispri->setVisible(true);
    _atlas0->setVisible(true);
    _atlas1->setVisible(true);
    const rollTip& tip = _zhanlinumv.front();
    _dispri->setTexture(tip.picture);
    engine::LabelAtlas* incoming = _zlfocus == 1 ? _atlas1 : _atlas0;
    engine::LabelAtlas* outgoing = _zlfocus == 1 ? _atlas0 : _atlas1;
    incoming->setPosition(_upVec);
    incoming->setString(intToString(tip.value));
    outgoing->setPosition(_mideVec);
    // The end of this sequence is what releases the ticker for the next tip.
    incoming->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.7f, _mideVec), engine::FadeIn::create(0.7f)),
        engine::CallFunc::create([] { endZhanLiStep(); })));
    outgoing->runAction(
        engine::Spawn::create(engine::MoveTo::create(0.7f, _downVec), engine::FadeOut::create(0.7f)));
    // When the sprite was hidden, the outgoing label holds an old number that must not be seen
    // sliding away.
    if (!wasVisible) outgoing->setVisible(false);
}

void Tools::endZhanLiStep() {
    _isShowZLing = false;
    _zlfocus = _zlfocus == 0 ? 1 : 0;
    // endZhanLiTips may have emptied the queue during the animation, hence the check.
    if (!_zhanlinumv.empty()) _zhanlinumv.erase(_zhanlinumv.begin());
    // The sprite stays visible while more tips wait, so consecutive numbers roll without a blink.
    if (_zhanlinumv.empty() && _dispri) _dispri->setVisible(false);
}

// A tip already moving is not cut off; endZhanLiStep hides the sprite when it finishes, if nothing
// new is queued by then.
void Tools::endZhanLiTips() { _zhanlinumv.clear(); }

// ---------------------------------------------------------------- UIAction

void UIAction::aroundMove(engine::Node* panel, float distance, bool in) {
    if (!panel) return;
    const float D = 2.f * distance;
    const engine::Size size = panel->getContentSize();
    const float W = size.width, H = size.height;
    // The width is a divisor in the duration. With distance 60 and width 480, D is 120 and the
    // flight takes 0.5 seconds.
    if (W <= 0.f) return;
    const float duration = 2.f * D / W;
    const Vec2 centre(W / 2, H / 2);
    // The fly-out callbacks capture this, which keeps the panel alive until the last of them is
    // gone.
    engine::RefPtr<engine::Node> held(panel);
    const std::vector<engine::Node*> children = panel->getChildren();
    for (engine::Node* child : children) {
        const Vec2 p = child->getPosition();
        if (!(p.x > 0 && p.x < W && p.y > 0 && p.y < H)) continue;
        // Only children in the band of width D along the edges move; those further in stay put,
        // and those on or beyond the border were skipped above.
        if (p.x > D && p.x < W - D && p.y > D && p.y < H - D) continue;
        float dx = p.x - centre.x, dy = p.y - centre.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // A child exactly at the centre has no direction to fly in and would cause a division by
        // zero.
        if (len <= 0.f) continue;
        // Pushes the point D further from the centre: in a 480 x 480 panel with D = 120, a child
        // at (60, 240) gets (-60, 240).
        const Vec2 outside(p.x + D * dx / len, p.y + D * dy / len);
        // One count for each moving child, matched by the -1 in its callback, so isActionIng()
        // stays true until the last child has arrived.
        addActionCount(1);
        if (in) {
            panel->setVisible(true);
            child->setPosition(outside);
            child->runAction(
                engine::Sequence::create(engine::EaseSineInOut::create(engine::MoveTo::create(duration, p)),
                                         engine::CallFunc::create([] { addActionCount(-1); })));
        } else {
            child->runAction(engine::Sequence::create(engine::MoveTo::create(duration, outside),
                                                      engine::CallFuncN::create([held, p](engine::Node* c) {
                                                          addActionCount(-1);
                                                          // The child goes back to its layout position as the
                                                          // panel is hidden, so the next fly-in reads the
                                                          // right target from it.
                                                          c->setPosition(p);
                                                          held->setVisible(false);
                                                      })));
        }
    }
}
