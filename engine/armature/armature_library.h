#pragma once
// The process-wide registry of loaded armature data: descriptions are read
// once (by full path) and their armatures registered by name; image pairs
// (atlas picture + frame list) put their sprite frames into the sprite-frame
// cache. Loading is synchronous or asynchronous: an asynchronous request
// decodes its picture on the texture cache's worker and parses its
// description on one of the library's workers, and reports back exactly once on the
// main thread — also when the description was already loaded by an earlier
// request, when the request has no picture at all, and when something failed
// (then with ok = false after an error line naming the file).
//
// Completions are delivered by pollAsync(), which the library runs from the
// director's armature frame hook while requests are pending; tests call it
// (or waitForAsync) by hand.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/armature/armature_data.h"

namespace engine {

class Texture;

class ArmatureLibrary {
public:
    static ArmatureLibrary& instance();

    // ---- lookup ----
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& armatureName) const;
    std::shared_ptr<const AnimationData> getAnimationData(const std::string& armatureName) const;
    const BoneData* getBoneData(const std::string& armatureName, const std::string& boneName) const;
    bool hasArmature(const std::string& armatureName) const;
    std::vector<std::string> getArmatureNames() const;

    // ---- synchronous loading ----
    // Reads a description (found through the search paths) unless it is
    // loaded already. False, with an error line, when it is missing or bad.
    bool addDescription(const std::string& descriptionPath);
    // One (picture, frame list, description) triple; an empty picture or
    // frame list path skips that part. False when any part failed.
    bool addArmatureFile(const std::string& imagePath, const std::string& plistPath,
                         const std::string& descriptionPath);

    // ---- asynchronous loading ----
    using LoadCallback = std::function<void(bool ok)>;
    void addArmatureFileAsync(const std::string& imagePath, const std::string& plistPath,
                              const std::string& descriptionPath, LoadCallback callback);
    // Delivers finished requests (main thread).
    void pollAsync();
    size_t getPendingAsyncCount() const { return requests_.size(); }
    // Polls this library and the texture cache until nothing is pending or
    // the timeout passes; true when idle.
    bool waitForAsync(double timeoutSeconds);

    // ---- a named armature resource: BASE.ExportJson or BASE.csb plus the
    // image pairs BASEi.png + BASEi.plist that exist, i = 0 .. maxPairs-1 ----
    struct Resources {
        std::string description;                                 // "" when neither file exists
        std::vector<std::pair<std::string, std::string>> pairs;  // (picture, frame list)
        bool found() const { return !description.empty(); }
    };
    static Resources findResources(const std::string& basePath, int maxPairs = 6);
    // Loads all of it now. False when there is no description or a part failed.
    bool loadResources(const std::string& basePath, int maxPairs = 6);
    // Starts one request per existing pair, or a single description-only
    // request when there is none, so a description without pictures still
    // completes. Returns how many callbacks will come (0 when there is no
    // description: nothing is started and nothing will be called).
    int loadResourcesAsync(const std::string& basePath, LoadCallback perRequest, int maxPairs = 6);
    // The same for files already found by findResources (basePath names the
    // resource in the warning when there is no description).
    int loadResourcesAsync(const Resources& res, const std::string& basePath, LoadCallback perRequest);
    // Starts reading these descriptions on the workers ahead of the requests
    // that will ask for them (a loading screen knows its whole list at the
    // start), so they are read side by side instead of one after another.
    // Nothing is reported and nothing is registered until a poll; a missing
    // file is skipped here and reported by the request that asks for it.
    void prefetchDescriptions(const std::vector<std::string>& descriptionPaths);

    // ---- removal ----
    // Forgets the armatures a description defined (armatures already made
    // keep their data).
    void removeDescription(const std::string& descriptionPath);
    void removeAll();
    bool isDescriptionLoaded(const std::string& descriptionPath) const;

    // Registers already-read data (used by the loader and by tools/tests).
    void registerFileData(const std::string& key, const ArmatureFileData& data);

private:
    ArmatureLibrary() = default;
    ~ArmatureLibrary() = delete;  // lives for the whole process (its worker may outlive main)

    struct Entry {
        std::shared_ptr<const ArmatureData> armature;
        std::shared_ptr<const AnimationData> animation;
        std::string descriptionKey;
    };
    struct ParseJob;
    struct Request;

    // Full path (search paths applied), "" when missing.
    static std::string resolve(const std::string& path);
    bool loadDescriptionNow(const std::string& fullPath, const std::string& shownName);
    bool loadImagePairNow(const std::string& imagePath, const std::string& plistPath);
    void startParse(const std::string& fullPath, const std::string& shownName);
    void finishParse(const std::shared_ptr<ParseJob>& job);
    void checkRequest(Request& r);
    void ensureHook();

    std::unordered_map<std::string, Entry> armatures_;
    // Description full path -> armature names it registered.
    std::unordered_map<std::string, std::vector<std::string>> descriptions_;
    // Description full path -> the parse running for it.
    std::unordered_map<std::string, std::shared_ptr<ParseJob>> parsing_;
    std::vector<std::unique_ptr<Request>> requests_;
    uint64_t nextRequestId_ = 1;
    int hookId_ = 0;
    bool polling_ = false;

    // Descriptions waiting for a worker, and the workers started so far.
    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::deque<std::shared_ptr<ParseJob>> queue_;
    int workers_ = 0;
    void workerLoop();
    // Parses finished on the workers, waiting for the main thread, by the
    // order they were started in: they are registered in that order
    // whichever finishes first, so armature names replaced by a later file
    // come out the same in every run.
    std::mutex doneMutex_;
    std::map<uint64_t, std::shared_ptr<ParseJob>> doneJobs_;
    uint64_t nextParseSeq_ = 0;   // main thread
    uint64_t nextFinishSeq_ = 0;  // main thread
};

}  // namespace engine
