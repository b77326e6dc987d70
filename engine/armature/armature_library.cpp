/*
 * Loads armature descriptions with their pictures and frame lists, at once or in the background,
 * and registers the armatures by name. Worker threads only read and parse; they take jobs from a
 * queue under queueMutex_ and hand results back under doneMutex_. The name tables and the request
 * list carry no lock, so everything but the worker loop belongs on the main thread. There
 * pollAsync registers finished parses in the order they were started, marks the requests waiting
 * for them and runs the callbacks of requests whose picture and description are both done.
 */
#include "engine/armature/armature_library.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "engine/armature/armature_reader.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Reads a whole file but refuses absurd sizes before allocating for them.
bool readFileCapped(const std::string& fullPath, size_t maxBytes, std::string* out, std::string* error) {
    // Binary mode keeps the byte count from ftell equal to what fread delivers, which the length
    // check at the end relies on.
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) {
        *error = "cannot be opened";
        return false;
    }
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    // A negative size covers both a failed seek to the end and a failed ftell, so the cast to
    // size_t below never sees one.
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        *error = "cannot be read";
        return false;
    }
    if (size_t(size) > maxBytes) {
        std::fclose(f);
        *error = "file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
        return false;
    }
    out->resize(size_t(size));
    // An empty file skips the read and succeeds with an empty string; judging it is left to the
    // parser. A short read counts as failure, so no partly filled buffer is parsed.
    size_t got = size == 0 ? 0 : std::fread(out->data(), 1, out->size(), f);
    std::fclose(f);
    if (got != out->size()) {
        *error = "cannot be read";
        return false;
    }
    return true;
}

// Runs on workers as well as on the main thread, so it uses no library members and logs nothing
// itself: errors and warnings travel in the result and are logged by whoever registers it.
ArmatureReadResult readDescriptionFile(const std::string& fullPath, const std::string& shownName) {
    std::string bytes, error;
    if (!readFileCapped(fullPath, ArmatureReadLimits::kMaxFileBytes, &bytes, &error)) {
        ArmatureReadResult r;
        r.error = "armature: " + shownName + ": " + error;
        return r;
    }
    return readArmatureDescription(bytes, shownName);
}

}  // namespace

// One description on its way through the queue. The job is shared by parsing_, the queue and the
// worker; its result is written by one thread and read by the main thread only after the job has
// passed through doneJobs_ under its mutex.
struct ArmatureLibrary::ParseJob {
    uint64_t seq = 0;       // order started in
    std::string key;        // full path
    std::string shownName;  // as the caller named it, for messages
    ArmatureReadResult result;
};

// One addArmatureFileAsync call waiting for its two halves, which may finish in either order. ok
// starts true and is only ever lowered, so a failure in one half is kept until the callback
// reports it.
struct ArmatureLibrary::Request {
    uint64_t id = 0;
    std::string descriptionKey;
    LoadCallback callback;
    bool imageDone = false;
    bool descriptionDone = false;
    bool ok = true;
};

ArmatureLibrary& ArmatureLibrary::instance() {
    // Allocated once and never deleted: the detached workers hold this pointer and wait on its
    // mutex and condition variable for as long as the process runs, so destroying the library at
    // exit would pull those out from under them.
    static ArmatureLibrary* library = new ArmatureLibrary();
    return *library;
}

// The full path is the key of descriptions_ and parsing_, so a file has to be resolved before
// either is asked. Callers take an empty result as not found.
std::string ArmatureLibrary::resolve(const std::string& path) {
    if (path.empty()) return {};
    return FileSystem::instance().fullPathForFilename(path);
}

// ---- lookup ----

std::shared_ptr<const ArmatureData> ArmatureLibrary::getArmatureData(const std::string& armatureName) const {
    auto it = armatures_.find(armatureName);
    return it == armatures_.end() ? nullptr : it->second.armature;
}

std::shared_ptr<const AnimationData> ArmatureLibrary::getAnimationData(
    const std::string& armatureName) const {
    auto it = armatures_.find(armatureName);
    return it == armatures_.end() ? nullptr : it->second.animation;
}

// The pointer lies inside data the library shares. Keep the shared_ptr from getArmatureData if it
// must outlive a replacement or removal of the armature.
const BoneData* ArmatureLibrary::getBoneData(const std::string& armatureName,
                                             const std::string& boneName) const {
    auto it = armatures_.find(armatureName);
    return it == armatures_.end() ? nullptr : it->second.armature->getBoneData(boneName);
}

bool ArmatureLibrary::hasArmature(const std::string& armatureName) const {
    return armatures_.count(armatureName) != 0;
}

std::vector<std::string> ArmatureLibrary::getArmatureNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : armatures_) names.push_back(name);
    return names;
}

bool ArmatureLibrary::isDescriptionLoaded(const std::string& descriptionPath) const {
    std::string key = resolve(descriptionPath);
    return !key.empty() && descriptions_.count(key) != 0;
}

// ---- registration ----

void ArmatureLibrary::registerFileData(const std::string& key, const ArmatureFileData& data) {
    std::vector<std::string> names;
    for (const auto& e : data.entries) {
        const std::string& name = e.armature->name;
        auto it = armatures_.find(name);
        if (it != armatures_.end() && it->second.descriptionKey != key) {
            logWarning("armature: %s: armature \"%s\" replaces the one from %s", key.c_str(), name.c_str(),
                       it->second.descriptionKey.c_str());
            // The older file gives up the name, so removing that file later does not take the
            // replacement with it. Its other armatures stay registered.
            auto& old = descriptions_[it->second.descriptionKey];
            std::erase(old, name);
        }
        armatures_[name] = Entry{e.armature, e.animation, key};
        names.push_back(name);
    }
    // Stored even when the file defined no armatures, because the presence of the key is what
    // marks a description as loaded.
    descriptions_[key] = std::move(names);
}

bool ArmatureLibrary::loadDescriptionNow(const std::string& fullPath, const std::string& shownName) {
    // A loaded file is not read again; to pick up changed contents, remove its description first.
    if (descriptions_.count(fullPath)) return true;
    ArmatureReadResult r = readDescriptionFile(fullPath, shownName);
    for (const auto& w : r.warnings) logWarning("%s", w.c_str());
    if (!r.ok) {
        logError("%s", r.error.c_str());
        return false;
    }
    registerFileData(fullPath, r.data);
    return true;
}

bool ArmatureLibrary::loadImagePairNow(const std::string& imagePath, const std::string& plistPath) {
    Texture* texture = nullptr;
    if (!imagePath.empty()) {
        texture = TextureCache::instance().addImage(imagePath);
        if (!texture) {
            logError("armature: %s: picture cannot be loaded", imagePath.c_str());
            return false;
        }
    }
    // An already loaded frame list counts as success and keeps its present frames. The picture has
    // been requested by then, so a missing picture fails the pair even when its frames are there.
    if (plistPath.empty() || SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(plistPath))
        return true;
    bool ok = texture ? SpriteFrameCache::instance().addSpriteFramesWithFile(plistPath, texture)
                      : SpriteFrameCache::instance().addSpriteFramesWithFile(plistPath);
    if (!ok) logError("armature: %s: frame list cannot be loaded", plistPath.c_str());
    return ok;
}

// ---- synchronous ----

bool ArmatureLibrary::addDescription(const std::string& descriptionPath) {
    std::string key = resolve(descriptionPath);
    if (key.empty()) {
        logError("armature: %s: description not found", descriptionPath.c_str());
        return false;
    }
    return loadDescriptionNow(key, descriptionPath);
}

bool ArmatureLibrary::addArmatureFile(const std::string& imagePath, const std::string& plistPath,
                                      const std::string& descriptionPath) {
    bool ok = loadImagePairNow(imagePath, plistPath);
    // addDescription stands first so that it runs even when the picture pair failed; the other way
    // round, && would skip it.
    return addDescription(descriptionPath) && ok;
}

// ---- asynchronous ----

void ArmatureLibrary::startParse(const std::string& fullPath, const std::string& shownName) {
    auto job = std::make_shared<ParseJob>();
    job->key = fullPath;
    job->shownName = shownName;
    // Sequence numbers are given out in call order on the main thread. pollAsync waits for them
    // without gaps, so each number taken here must end up in doneJobs_, also when the parse fails.
    job->seq = nextParseSeq_++;
    parsing_[fullPath] = job;
    // Workers count their results in the texture cache: made here, on the
    // main thread, before any worker can be the first to ask for it.
    TextureCache::instance();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.push_back(job);
        // A few threads, started as work comes: descriptions are read side
        // by side when a loading screen asks for its list up front.
        const int wanted = std::min<int>(TextureCache::getDecodeWorkerCount(), int(queue_.size()) + workers_);
        // The target is one thread per waiting job on top of those already started, up to the
        // decoder limit. With a limit of 4, 1 worker and 2 queued jobs, wanted is min(4, 3) = 3
        // and two threads are added.
        while (workers_ < wanted) {
            try {
                std::thread([this] { workerLoop(); }).detach();
                ++workers_;
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    if (workers_ == 0) {
        // No thread to be had: parse here, still reported by pollAsync.
        std::lock_guard<std::mutex> lock(queueMutex_);
        // With no worker ever started, each earlier job was parsed here too, so the queue holds
        // just this one.
        queue_.clear();
        job->result = readDescriptionFile(job->key, job->shownName);
        std::lock_guard<std::mutex> done(doneMutex_);
        doneJobs_.emplace(job->seq, job);
        return;
    }
    queueWake_.notify_one();
}

void ArmatureLibrary::workerLoop() {
    for (;;) {
        std::shared_ptr<ParseJob> job;
        {
            std::unique_lock<std::mutex> lock(queueMutex_);
            // The predicate is tested before sleeping, so a job queued before this thread first
            // waits is not missed, and a spurious wake-up goes back to sleep.
            queueWake_.wait(lock, [this] { return !queue_.empty(); });
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Parsed with no lock held, so workers run side by side and the main thread can go on
        // queueing.
        job->result = readDescriptionFile(job->key, job->shownName);
        {
            std::lock_guard<std::mutex> lock(doneMutex_);
            doneJobs_.emplace(job->seq, job);
        }
        // Counted only after the job is in doneJobs_: a waiter woken by the count then finds the
        // result there.
        TextureCache::instance().notifyWorkerResult();
    }
}

// Creates no request and no frame hook; the results are registered by whichever pollAsync runs
// next. A later request for the same file joins the running parse through parsing_, and a path
// listed twice is parsed once.
void ArmatureLibrary::prefetchDescriptions(const std::vector<std::string>& descriptionPaths) {
    for (const std::string& path : descriptionPaths) {
        std::string key = resolve(path);
        if (key.empty() || descriptions_.count(key) || parsing_.count(key)) continue;
        startParse(key, path);
    }
}

void ArmatureLibrary::finishParse(const std::shared_ptr<ParseJob>& job) {
    // Dropped on failure too, so a later request for this file starts a new parse instead of
    // waiting for one that has ended.
    parsing_.erase(job->key);
    bool ok = true;
    if (!descriptions_.count(job->key)) {  // not loaded synchronously meanwhile
        for (const auto& w : job->result.warnings) logWarning("%s", w.c_str());
        if (job->result.ok) {
            registerFileData(job->key, job->result.data);
        } else {
            logError("%s", job->result.error.c_str());
            ok = false;
        }
    }
    // Several requests can share one description, typically one per picture pair, so the loop goes
    // on after the first match.
    for (auto& r : requests_) {
        if (!r->descriptionDone && r->descriptionKey == job->key) {
            r->descriptionDone = true;
            r->ok = r->ok && ok;
        }
    }
}

void ArmatureLibrary::ensureHook() {
    // Added afresh with every request: Director::reset() drops all hooks, and
    // removing an id that is gone already is harmless.
    if (hookId_ != 0) Director::instance().removeFrameHook(hookId_);
    hookId_ = Director::instance().addFrameHook(FramePhase::Armatures, [this](float) { pollAsync(); });
}

void ArmatureLibrary::addArmatureFileAsync(const std::string& imagePath, const std::string& plistPath,
                                           const std::string& descriptionPath, LoadCallback callback) {
    auto req = std::make_unique<Request>();
    Request& r = *req;
    r.id = nextRequestId_++;
    r.callback = std::move(callback);
    r.descriptionKey = resolve(descriptionPath);
    if (r.descriptionKey.empty()) {
        logError("armature: %s: description not found", descriptionPath.c_str());
        r.ok = false;
        r.descriptionDone = true;
    } else if (descriptions_.count(r.descriptionKey)) {
        r.descriptionDone = true;
    } else if (!parsing_.count(r.descriptionKey)) {
        startParse(r.descriptionKey, descriptionPath);
    }
    // Queued before the picture is asked for, because the picture callback finds its request by
    // searching requests_ for the id. The reference r stays valid, as the vector moves only the
    // owning pointer. A description that was not found still leaves a request, so its callback
    // reports false from a poll.
    requests_.push_back(std::move(req));

    if (imagePath.empty()) {
        r.imageDone = true;
        if (!plistPath.empty() && !loadImagePairNow("", plistPath)) r.ok = false;
    } else {
        uint64_t id = r.id;
        TextureCache::instance().addImageAsync(imagePath, [this, id, imagePath, plistPath](Texture* texture) {
            for (auto& q : requests_) {
                if (q->id != id) continue;
                if (!texture) {
                    logError("armature: %s: picture cannot be loaded", imagePath.c_str());
                    q->ok = false;
                } else if (!plistPath.empty() &&
                           !SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(plistPath) &&
                           !SpriteFrameCache::instance().addSpriteFramesWithFile(plistPath, texture)) {
                    logError("armature: %s: frame list cannot be loaded", plistPath.c_str());
                    q->ok = false;
                }
                q->imageDone = true;
                return;
            }
        });
    }
    ensureHook();
}

void ArmatureLibrary::pollAsync() {
    if (polling_) return;  // a callback waiting for loads inside a callback
    polling_ = true;
    std::vector<std::shared_ptr<ParseJob>> done;
    {
        std::lock_guard<std::mutex> lock(doneMutex_);
        // Stops at the first gap. If jobs 6 and 7 finish while nextFinishSeq_ is 5, nothing is
        // taken; once 5 arrives, all three go in order. When two files define the same armature
        // name, the one started later therefore wins, whatever the thread timing.
        for (auto it = doneJobs_.begin(); it != doneJobs_.end() && it->first == nextFinishSeq_;) {
            done.push_back(std::move(it->second));
            it = doneJobs_.erase(it);
            ++nextFinishSeq_;
        }
    }
    for (const auto& job : done) finishParse(job);

    // Take the finished requests out first: their callbacks may start new
    // requests, which then wait for the next poll.
    std::vector<std::unique_ptr<Request>> ready;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if ((*it)->imageDone && (*it)->descriptionDone) {
            ready.push_back(std::move(*it));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    // Cleared before the callbacks, so one that calls waitForAsync gets working polls. The nested
    // poll cannot deliver these requests again, as they have already left requests_.
    polling_ = false;
    for (auto& r : ready)
        if (r->callback) r->callback(r->ok);
    // Tested after the callbacks, since they may have added requests that still need the hook.
    if (requests_.empty() && hookId_ != 0) {
        Director::instance().removeFrameHook(hookId_);
        hookId_ = 0;
    }
}

bool ArmatureLibrary::waitForAsync(double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    TextureCache& textures = TextureCache::instance();
    for (;;) {
        // Read before polling: a result that comes in after the polls makes the count differ from
        // seen, so the wait can tell that there is new work.
        const uint64_t seen = textures.getWorkerResultCount();
        textures.pollAsync();
        pollAsync();
        // Checked before the deadline, so even a timeout of 0 polls once and can succeed. On a
        // timeout the requests stay pending and later polls still complete them.
        if (requests_.empty() && textures.getPendingAsyncCount() == 0) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // Picture decoders and description parsers both count their
        // results there: sleep until the next one rather than on a timer.
        textures.waitForWorkerResult(seen,
                                     std::min(0.005, std::chrono::duration<double>(deadline - now).count()));
    }
}

// ---- named resources ----

ArmatureLibrary::Resources ArmatureLibrary::findResources(const std::string& basePath, int maxPairs) {
    // .ExportJson wins when both descriptions exist, and without either no pairs are looked for.
    // Gaps in the numbering are allowed: for base "hero" and maxPairs 3, complete pairs 0 and 2
    // are both found when pair 1 lacks its plist.
    Resources res;
    FileSystem& fs = FileSystem::instance();
    if (fs.isFileExist(basePath + ".ExportJson")) {
        res.description = basePath + ".ExportJson";
    } else if (fs.isFileExist(basePath + ".csb")) {
        res.description = basePath + ".csb";
    } else {
        return res;
    }
    for (int i = 0; i < maxPairs; ++i) {
        std::string png = basePath + std::to_string(i) + ".png";
        std::string plist = basePath + std::to_string(i) + ".plist";
        if (fs.isFileExist(png) && fs.isFileExist(plist)) res.pairs.emplace_back(png, plist);
    }
    return res;
}

bool ArmatureLibrary::loadResources(const std::string& basePath, int maxPairs) {
    Resources res = findResources(basePath, maxPairs);
    if (!res.found()) {
        logWarning("armature: %s: neither .ExportJson nor .csb exists", basePath.c_str());
        return false;
    }
    bool ok = true;
    // The load comes before && ok, so one failed pair does not keep the rest from loading.
    for (const auto& [png, plist] : res.pairs) ok = loadImagePairNow(png, plist) && ok;
    return addDescription(res.description) && ok;
}

int ArmatureLibrary::loadResourcesAsync(const std::string& basePath, LoadCallback perRequest, int maxPairs) {
    return loadResourcesAsync(findResources(basePath, maxPairs), basePath, std::move(perRequest));
}

// Returns how many times perRequest will be called, so a caller can count down to completion; 0
// means it is never called. Three pairs make three requests, but the description is parsed once:
// the first request starts it and the others wait for the same job.
int ArmatureLibrary::loadResourcesAsync(const Resources& res, const std::string& basePath,
                                        LoadCallback perRequest) {
    if (!res.found()) {
        logWarning("armature: %s: neither .ExportJson nor .csb exists", basePath.c_str());
        return 0;
    }
    if (res.pairs.empty()) {
        addArmatureFileAsync("", "", res.description, perRequest);
        return 1;
    }
    for (const auto& [png, plist] : res.pairs) addArmatureFileAsync(png, plist, res.description, perRequest);
    return int(res.pairs.size());
}

// ---- removal ----

void ArmatureLibrary::removeDescription(const std::string& descriptionPath) {
    std::string key = resolve(descriptionPath);
    // A file that no longer resolves can still be removed by passing the full path it was loaded
    // under.
    if (key.empty()) key = descriptionPath;
    auto it = descriptions_.find(key);
    if (it == descriptions_.end()) return;
    for (const auto& name : it->second) {
        auto a = armatures_.find(name);
        // Only entries still owned by this file are erased. Armature nodes made from them keep
        // their data through their own shared_ptr.
        if (a != armatures_.end() && a->second.descriptionKey == key) armatures_.erase(a);
    }
    descriptions_.erase(it);
}

// Parses and requests under way are left alone, and their results still register at a later poll.
// Textures and sprite frames stay in their caches.
void ArmatureLibrary::removeAll() {
    armatures_.clear();
    descriptions_.clear();
}

}  // namespace engine
