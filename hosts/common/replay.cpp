/*
 * Writes a run to a text file, reads such a file back, and computes the hash by which two runs are
 * compared. ReplayRecorder writes the options as '@' lines and then mixes event lines, hash lines
 * and a final end line as the run goes on. parseReplay takes the '@' lines itself and hands the
 * rest to InputScript, so formatInputEvent must produce lines which that parser accepts.
 * gameStateHash feeds its values to Fnv in a fixed order; a change to the values or their order
 * makes the hashes of existing recordings differ.
 */
#include "hosts/common/replay.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "app/GameScene.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "battle/SpriteHero.h"
#include "data/GameData.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"

namespace hosts {

namespace {

// A running 64-bit hash: each byte is xored in, then the state is multiplied, wrapping on
// overflow. The result depends on the order of the calls, not just on the values.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Every integer is widened to 64 bits, so the size of the caller's type does not matter. The
    // bytes are taken as they lie in memory.
    void i(int64_t v) { bytes(&v, sizeof v); }
    // Hashes the exact bits with no tolerance: the smallest difference in a position gives another
    // hash.
    void f(float v) { bytes(&v, sizeof v); }
    // The length follows the characters so that neighbouring strings cannot run together: "ab"
    // then "c" differs from "a" then "bc".
    void s(const std::string& v) { bytes(v.data(), v.size()), i(int64_t(v.size())); }
};

// Each part must be a single character from 0 to 2, so "0,2" gives {0, 2} while "10" and "0,1,2"
// fail. On failure `out` may hold the parts read so far.
bool parseHeroes(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (part.size() != 1 || part[0] < '0' || part[0] > '2') return false;
        out.push_back(part[0] - '0');
    }
    return !out.empty() && out.size() <= 2;
}

}  // namespace

// Header and input lines may be mixed freely, but an '@' counts only in the first column. Input
// lines are collected and parsed after the loop, so a bad header is reported before a bad input
// line, even one higher up.
std::optional<ReplayData> parseReplay(const std::string& text, std::string& error) {
    ReplayData data;
    // Needed because 0 is a valid seed and also the default, so the value alone cannot show
    // whether the line was there.
    bool haveSeed = false;
    std::string inputText;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (line.empty() || line[0] != '@') {
            inputText += line + "\n";
            continue;
        }
        // Header lines keep their place so that input errors name the right line.
        inputText += "\n";
        std::istringstream words(line.substr(1));
        std::string key;
        words >> key;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        if (key == "seed") {
            if (!(words >> data.seed)) return fail("@seed wants a number");
            haveSeed = true;
        } else if (key == "level") {
            int level = 0;
            if (!(words >> level) || level < -1 || level > 35) return fail("@level wants -1..35");
            data.level = level;
        } else if (key == "difficulty") {
            if (!(words >> data.difficulty) || data.difficulty < 0 || data.difficulty > 2)
                return fail("@difficulty wants 0..2");
        } else if (key == "heroes") {
            std::string v;
            if (!(words >> v) || !parseHeroes(v, data.heroes)) return fail("@heroes wants A or A,B (0..2)");
        } else if (key == "flow") {
            int on = 0;
            if (!(words >> on)) return fail("@flow wants 0 or 1");
            data.flow = on != 0;
            int last = 5;
            // The second number is optional; without it flowLast keeps its default of 5.
            if (words >> last) {
                if (last < 0 || last > 35) return fail("@flow's last level wants 0..35");
                data.flowLast = last;
            }
        } else if (key == "hash") {
            long frame = 0;
            std::string hex;
            if (!(words >> frame >> hex) || frame < 1) return fail("@hash wants FRAME HEX");
            char* end = nullptr;
            // strtoull stops at the first character that is not hexadecimal, so `end` must have
            // reached the terminator: "9f0g" is refused.
            const uint64_t value = std::strtoull(hex.c_str(), &end, 16);
            if (!end || *end != '\0') return fail("@hash wants a hexadecimal value");
            // A second @hash for the same frame replaces the first.
            data.hashes[frame] = value;
        } else if (key == "end") {
            if (!(words >> data.endFrame) || data.endFrame < 0) return fail("@end wants a frame count");
        } else {
            return fail("unknown header '@" + key + "'");
        }
    }
    if (!haveSeed) {
        error = "no @seed line";
        return std::nullopt;
    }
    // InputScript::parse fills `error` itself, with a line number that fits the whole file thanks
    // to the blank lines put in for headers.
    auto input = InputScript::parse(inputText, error);
    if (!input) return std::nullopt;
    data.input = std::move(*input);
    return data;
}

std::string formatInputEvent(const InputEvent& e) {
    char buf[128];
    const char* verb = "touch-down";
    switch (e.kind) {
        case InputEvent::Kind::TouchDown:
            verb = "touch-down";
            break;
        case InputEvent::Kind::TouchMove:
            verb = "touch-move";
            break;
        case InputEvent::Kind::TouchUp:
            verb = "touch-up";
            break;
        case InputEvent::Kind::TouchCancel:
            verb = "touch-cancel";
            break;
        case InputEvent::Kind::KeyDown:
            // Key events carry a name in place of an id and a point, so they return here and skip
            // the touch format below.
            std::snprintf(buf, sizeof buf, "%ld key-down %s", e.frame, keyCodeName(e.key));
            return buf;
        case InputEvent::Kind::KeyUp:
            std::snprintf(buf, sizeof buf, "%ld key-up %s", e.frame, keyCodeName(e.key));
            return buf;
    }
    // Nine significant digits are enough to bring any float back exactly, so a replayed touch
    // lands on the same point as the recorded one. A touch reads, for example, "12 touch-down 0
    // 640.5 360".
    std::snprintf(buf, sizeof buf, "%ld %s %d %.9g %.9g", e.frame, verb, e.id, double(e.point.x),
                  double(e.point.y));
    return buf;
}

uint64_t gameStateHash() {
    Fnv h;
    h.i(int64_t(engine::Random::generator().state()));
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    h.s(scene ? scene->getName() : std::string());
    h.i(GameData::getInstance()->getMoneyNum());
    // A dynamic_cast of null gives null, so this one test covers both no running scene and a scene
    // that is not a battle. The hash then holds only the generator, the scene name and the money.
    auto* battle = dynamic_cast<GameScene*>(scene);
    if (!battle) return h.h;
    h.f(GameScene::gameTime);
    h.i(GameScene::_activateWaveCount);
    h.i(GameScene::_sumWaveNum);
    h.i(GameScene::_isWin);
    h.i(GameScene::_isFail);
    h.i(GameScene::_MaxLianJi);
    h.i(GameScene::_SwingCount);
    GameRun* run = battle->getGameRun();
    if (!run) return h.h;
    h.f(run->getPositionX());
    // With JW_HASH_DEBUG set, whatever its value, most of the hashed battle values are also
    // logged. This leaves the hash unchanged; comparing the logs of two runs helps to find which
    // value differs.
    const bool dump = std::getenv("JW_HASH_DEBUG") != nullptr;
    if (dump)
        engine::logInfo("hash: rnd=%llx scene=%s t=%.3f run.x=%.2f money=%d w=%d/%d lj=%d sw=%d",
                        (unsigned long long)engine::Random::generator().state(), scene->getName().c_str(),
                        GameScene::gameTime, run->getPositionX(), GameData::getInstance()->getMoneyNum(),
                        GameScene::_activateWaveCount, GameScene::_sumWaveNum, GameScene::_MaxLianJi,
                        GameScene::_SwingCount);
    // Actors are hashed in child order, so the same actors in another order give another hash.
    // Children that are not a SpriteBase are skipped.
    for (engine::Node* child : run->getChildren()) {
        auto* actor = dynamic_cast<SpriteBase*>(child);
        if (!actor) continue;
        if (dump)
            engine::logInfo("hash:  cls=%d id=%d st=%d dir=%d vis=%d x=%.2f y=%.2f p0=%.2f p1=%.2f",
                            actor->getClassId(), actor->getObjId(), actor->getCurState(), actor->getDir(),
                            actor->isVisible(), actor->getPositionX(), actor->getPositionY(),
                            actor->getPro() ? actor->getPro()[0] : -1.f,
                            actor->getPro() ? actor->getPro()[1] : -1.f);
        h.i(actor->getClassId());
        h.i(actor->getObjId());
        h.i(actor->getCurState());
        h.i(actor->getDir());
        h.i(actor->isVisible());
        h.f(actor->getPositionX());
        h.f(actor->getPositionY());
        // An actor without this array adds nothing here, and its other values still count.
        if (const float* pro = actor->getPro()) {
            h.f(pro[0]);
            h.f(pro[1]);
        }
    }
    // The static_cast is unchecked: every entry of the hero vector has to be a SpriteHero.
    for (SpriteBase* hero : run->getHeroVector()) h.f(static_cast<SpriteHero*>(hero)->getCurExp());
    return h.h;
}

// Closes the file when close was not called. No @end line is written then, and parseReplay leaves
// endFrame at 0.
ReplayRecorder::~ReplayRecorder() {
    if (file_) std::fclose(file_);
}

bool ReplayRecorder::open(const std::string& path, const HostOptions& o, bool flow) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        engine::logError("record: cannot write %s (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    std::fprintf(file_, "# journey replay: seed, options, state hashes and the input of every frame\n");
    // Always written, because parseReplay refuses a file without it; a run with no seed option is
    // recorded as 0.
    std::fprintf(file_, "@seed %ld\n", o.seed.value_or(0));
    // Difficulty and heroes are written only along with a level, matching the rule in parseOptions
    // that they need one.
    if (o.level) {
        std::fprintf(file_, "@level %d\n@difficulty %d\n", *o.level, o.difficulty);
        if (!o.heroes.empty()) {
            std::fprintf(file_, "@heroes %d", o.heroes[0]);
            if (o.heroes.size() > 1) std::fprintf(file_, ",%d", o.heroes[1]);
            std::fprintf(file_, "\n");
        }
    }
    std::fprintf(file_, "@flow %d %d\n", flow ? 1 : 0, o.autoplayLast);
    return true;
}

// Does nothing while no file is open, as with hash and close, so callers need not test isOpen
// first.
void ReplayRecorder::event(const InputEvent& e) {
    if (file_) std::fprintf(file_, "%s\n", formatInputEvent(e).c_str());
}

void ReplayRecorder::hash(long frame, uint64_t value) {
    // Padded to 16 lowercase digits: 255 is written as 00000000000000ff.
    if (file_) std::fprintf(file_, "@hash %ld %016" PRIx64 "\n", frame, value);
}

void ReplayRecorder::close(long endFrame) {
    if (!file_) return;
    std::fprintf(file_, "@end %ld\n", endFrame);
    std::fclose(file_);
    // Keeps the destructor and a second close from closing the file again.
    file_ = nullptr;
}

}  // namespace hosts
