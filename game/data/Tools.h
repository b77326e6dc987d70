#pragma once
// Helpers shared by every screen and the battle: number-to-text conversion,
// the UI text table, time and chance, ready-made small animations, digit
// labels, armature loading and widget search.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Armature;
class LabelAtlas;
class Node;
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

// One queued change of the power-change ticker.
struct rollTip {
    int value = 0;
    std::string picture;
};

class Tools {
public:
    // ---- text and numbers ----
    // The text stored under `key` in "font/utf8strings.xml"; "" when absent.
    static std::string getUTF8String(const std::string& key);
    static std::string intToString(int value);
    // One decimal, as printf "%0.1f".
    static std::string floatToString(float value);
    // minutes ":" seconds, the seconds with a leading 0 below 10 (2:05).
    static std::string countDownText(float seconds);

    // ---- time and chance ----
    // Seconds since 1970-01-01 00:00 UTC.
    static long long getCurrentTime();
    // getCurrentTime() / 86400: the day number of the daily checks.
    static int getSystemTimeDay();
    // false when a <= 0; true when a >= b; else true when a draw from 0..b-1
    // is at most a (so a probability passed as (30, 100) wins 31 in 100).
    static bool isHappened(int a, int b);

    // ---- texts ----
    // A yellow text widget anchored at its centre.
    static engine::ui::Text* createText(const std::string& text, const std::string& font, int size,
                                        engine::Vec2 position);
    // Shows "b/a" (or a alone), coloured x when b < a, else y.
    static void judgTextColor(engine::ui::Text* text, int a, int b, engine::Color3B x, engine::Color3B y,
                              bool both);
    static void judgTextColor2(engine::ui::Text* text, int a, int b, engine::Color3B x, engine::Color3B y);
    static void refshCountDownText(engine::ui::Text* text, float seconds);

    // ---- digit labels ----
    // prefix + n in one of the four digit atlases (0 damage, 1 yellow, 2 blue,
    // 3 picture digits); nullptr for another type or a missing picture.
    static engine::LabelAtlas* createLabelAtlas(int n, const std::string& prefix, engine::Vec2 position,
                                                int type);
    // The same label rising 150 points and fading out over 1 s, then removed.
    static engine::LabelAtlas* FadeNumber(int n, const std::string& prefix, engine::Vec2 position, int type);

    // ---- nodes and resources ----
    // Depth-first: the node itself, then each child's subtree in order.
    static engine::Node* findNodeByTag(engine::Node* node, int tag);
    // Registers NAME.ExportJson (else NAME.csb) with the image pairs NAMEi.png +
    // NAMEi.plist, i = 0..5, that exist. False when neither description exists.
    static bool loadArmature(const std::string& name);
    static bool isArmatureResource2(const std::string& path);
    static engine::Armature* createArmaturePlayMov(const std::string& armature, const std::string& movement);
    // Armature "TX" playing `movement`; when it completes the callback runs and
    // the armature removes itself.
    static engine::Armature* textcallfuncAnimEff(const std::string& movement, std::function<void()> callback);
    // The "!" marker (tag 99999) on or off.
    static void installExclamation(engine::Node* node, bool on);
    // A grey copy: each pixel's colour becomes trunc(0.1 R + 0.6 G + 0.3 B).
    static engine::Sprite* MakeSpiteGray(engine::Sprite* picture);

    // ---- small animations ----
    static void showTips(engine::Node* node, const std::string& text, engine::Vec2 position);
    static void showImageTips(engine::Node* node, const std::string& picture, engine::Vec2 position);
    static void scaleSize(engine::Node* node);
    static void overturnEffeInAndOut(engine::Node* out, engine::Node* in, bool direction);
    // Hit counter digits (tags 29900..29905) and combo counter digits.
    static void createArmatureNumber3(engine::Node* node, int n);
    static void createArmatureNumber2(engine::Node* node, int n);

    // ---- power-change ticker ----
    static void initZhanLiTips(engine::Node* node, engine::Vec2 position, const std::string& picture);
    static void setZhanLiInVect(int value, const std::string& picture);
    static void updateZhanLi(float dt);
    static void endZhanLiTips();

    static engine::Sprite* _dispri;
    static engine::LabelAtlas* _atlas0;
    static engine::LabelAtlas* _atlas1;
    static engine::Vec2 _upVec, _mideVec, _downVec;
    static int _zlfocus;
    static bool _isShowZLing;
    static std::vector<rollTip> _zhanlinumv;

private:
    static void endZhanLiStep();
};
