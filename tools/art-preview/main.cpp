// art-preview: draws the generated art with the engine itself (offscreen) and
// saves contact sheets as PNG, so what the sheets show is what the game shows.
//
//   art-preview [--root DIR] [--out DIR]
//
// Sheets: every state movement of each hero, the enemies, the bosses, and the
// battle and first-run layouts. Files are looked up like the game does: DIR,
// then DIR/res, then DIR/resui.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/render/layer_color.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"

using namespace engine;

namespace {

// Raised by the log sink in main and printed in the closing summary; the exit status depends on
// the failure count alone.
int warnings = 0;

// Poses an armature in a movement at about its middle (or `frames` steps in).
Armature* posed(const std::string& name, int movement, float scale, float x, float y) {
    Armature* a = Armature::create(name);
    // A null result goes back to the caller, which leaves that grid cell empty and does not count
    // a failure.
    if (!a) return nullptr;
    a->play(movement, 0);
    // Whole steps of 1/60 s, rounded down: a raw duration of 41 gives 20 steps. With 0 or 1 there
    // are none, and the zero-length update below is then the only one the armature gets.
    int steps = a->getRawDuration() / 2;
    a->update(0.f);
    for (int i = 0; i < steps; ++i) a->update(1.f / 60.f);
    a->setScale(scale);
    a->setPosition(x, y);
    return a;
}

// Draws root as the only content of a fresh frame. The screenshot is taken after endFrame, and its
// result goes back so that main can count a failed save.
bool shoot(SdlRenderer& r, Node* root, const std::string& file, Color4B clear) {
    r.beginFrame(clear);
    root->visit(r, Affine::identity());
    r.endFrame();
    bool ok = r.saveScreenshot(file.c_str());
    std::printf("art-preview: %s%s\n", file.c_str(), ok ? "" : " (failed)");
    return ok;
}

// base is a path without extension. main calls this for a name before it asks posed() for an
// armature of that name.
bool load(const std::string& base) {
    if (!ArmatureLibrary::instance().loadResources(base, 4)) {
        std::fprintf(stderr, "art-preview: cannot load %s\n", base.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = ".", out = "docs/contact/engine";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that comes last has no value to take, so "--out" at the end falls through to
        // the usage message and exit status 2.
        if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else {
            std::fprintf(stderr, "usage: art-preview [--root DIR] [--out DIR]\n");
            return 2;
        }
    }
    auto& fs = FileSystem::instance();
    fs.setDefaultPath(root);
    fs.setSearchPaths({"res", "resui"});
    // Set before the renderer is created, so warnings logged during its creation are counted too.
    setLogSink([](LogLevel level, const std::string& text) {
        if (level >= LogLevel::Warning) {
            ++warnings;
            std::fprintf(stderr, "[%s] %s\n", level == LogLevel::Error ? "error" : "warning", text.c_str());
        }
    });
    SdlRenderer* r = SdlRenderer::createOffscreen(1280, 720);
    if (!r) {
        std::fprintf(stderr, "art-preview: no offscreen renderer\n");
        return 1;
    }
    const Color4B sky(70, 78, 96, 255);
    int failures = 0;

    const char* heroes[] = {"wukong", "longnv", "tangseng"};
    for (const char* h : heroes) {
        std::string base = std::string("hero/") + h + "/" + h;
        if (!load(base)) {
            ++failures;
            continue;
        }
        RefPtr<Node> sheet(Node::create());
        // Ten columns by three rows, indexed by movement number: s = 23 is column 3, row 2, so x =
        // 60 + 375 = 435 and y = 500 - 470 = 30.
        for (int s = 0; s < 30; ++s) {
            Armature* a = posed(h, s, 0.62f, 60.f + (s % 10) * 125.f, 500.f - (s / 10) * 235.f);
            if (a) sheet->addChild(a);
        }
        if (!shoot(*r, sheet.get(), out + "/hero_" + h + ".png", sky)) ++failures;
    }

    // Skill effects as the skill actors build them: an armature assembled from
    // the bones one movement animates, posed at 40 % of the movement.
    RefPtr<Node> effects(Node::create());
    // Counts only effects that were really built, across all heroes, so a skipped movement leaves
    // no gap in the grid.
    int slot = 0;
    for (const char* h : heroes) {
        Armature* owner = Armature::create(h);
        if (!owner) continue;
        // Holds the owner while the loop below walks the animation data obtained from it.
        RefPtr<Armature> keep(owner);
        const AnimationData* anim = owner->getAnimationData();
        for (const auto& m : anim->movements) {
            // Keeps names that begin with s1 to s4, whatever follows: "s2" and "s12" pass, "s5"
            // and "run" do not. The size test comes first so that both characters exist.
            if (m.name.size() < 2 || m.name[0] != 's' || m.name[1] < '1' || m.name[1] > '4') continue;
            Armature* fx = Armature::createEmpty(h);
            if (!fx || !fx->assembleForMovement(m.name)) {
                ++failures;
                continue;
            }
            fx->play(m.name, 0);
            fx->update(0.f);
            // Multiplying first matters in integer arithmetic, as 2 / 5 alone would be 0. A
            // duration of 33 gives 66 / 5 = 13 steps.
            for (int i = 0; i < m.duration * 2 / 5; ++i) fx->update(1.f / 60.f);
            fx->setScale(0.36f);
            // Four per row: slot 5 is column 1, row 1, so x = 340 and y = 320.
            fx->setPosition(20.f + (slot % 4) * 320.f, 560.f - (slot / 4) * 240.f);
            effects->addChild(fx);
            ++slot;
        }
    }
    if (!shoot(*r, effects.get(), out + "/effects.png", sky)) ++failures;

    RefPtr<Node> enemies(Node::create());
    for (int e = 0; e < 10; ++e) {
        // The zero is a fixed part of the prefix, so the names run from enemy-01 to enemy-09 and
        // then enemy-010. Folder and file names must match that.
        std::string name = "enemy-0" + std::to_string(e + 1);
        if (!load("enemy/" + name + "/" + name)) {
            ++failures;
            continue;
        }
        Armature* a = posed(name, 0, 1.f, 130.f + (e % 5) * 250.f, 400.f - (e / 5) * 340.f);
        if (a) enemies->addChild(a);
    }
    if (!shoot(*r, enemies.get(), out + "/enemies.png", sky)) ++failures;

    RefPtr<Node> bosses(Node::create());
    for (int b = 0; b < 6; ++b) {
        std::string name = "BOSS-" + std::to_string(b + 1);
        if (!load("boss/" + name + "/" + name)) {
            ++failures;
            continue;
        }
        // Three per row: b = 4 lands at x = 170 + 420 = 590 and y = 380 - 360 = 20.
        Armature* a = posed(name, 0, 0.72f, 170.f + (b % 3) * 420.f, 380.f - (b / 3) * 360.f);
        if (a) bosses->addChild(a);
    }
    if (!shoot(*r, bosses.get(), out + "/bosses.png", sky)) ++failures;

    const char* layouts[] = {"0fengmian.csb", "12CG.csb",       "uiloadingScene.csb", "z44loadingScene.csb",
                             "uiwaibu.csb",   "uiscreentx.csb", "10uisuccess.csb",    "z29quanbuhuoqu.csb",
                             "11uifail.csb",  "02uistop.csb",   "uiduihua.csb",       "uiduihua1.csb"};
    for (const char* l : layouts) {
        RefPtr<ui::Widget> w(ui::LayoutReader::load(l));
        if (!w) {
            ++failures;
            continue;
        }
        std::string n = l;
        // Cuts the four characters of ".csb", so "02uistop.csb" is saved as layout_02uistop.png. A
        // new list entry needs an extension of the same length.
        n = n.substr(0, n.size() - 4);
        if (!shoot(*r, w.get(), out + "/layout_" + n + ".png", Color4B(40, 44, 56, 255))) ++failures;
    }
    // The loops above do not drain the pool, so what they left in it stays until here and is let
    // go while the renderer still exists.
    AutoreleasePool::instance().drain();
    delete r;
    std::printf("art-preview: %d failures, %d warnings\n", failures, warnings);
    return failures ? 1 : 0;
}
