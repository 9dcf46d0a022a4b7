#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/IAssetManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureRegistry.h"
#include "platform/events/EventDispatcher.h"

// A file or folder of the packaged application folder. Files queued through a
// handle are known by their "app:/" URL, which is also their key in the size
// table; a folder brings every file below it.
struct PackagedFile {
    std::string path;  // inside the packaged folder, "/" between folders, no leading "/"
    static PackagedFile of(std::string pathInPackage);
    std::string url() const { return "app:/" + path; }
};

// The application's one store of pictures and data files (`App.assets`).
//
// Files are queued, then loaded a few per frame on a frame clock (the main one
// unless `setClock` gives another), with a progress ratio from 0 up to 1. Each
// file is known by its file name without folder and extension; a later file of
// the same name replaces the earlier one. Pictures (png, jpg, jpeg, gif, in any
// case) become textures; an atlas description (JSON beside its picture, see
// docs/architecture.md) makes each of its sub-textures known by its own name
// once the whole batch has loaded. Files queued through a `PackagedFile` are
// checked against `AssetsProtection` while an incorrect-assets callback is set.
class AdvancedAssetManager : public IAssetManager, public platform::EventDispatcher {
public:
    static constexpr const char* FALLBACK_TEXTURE = "NoTextureTexture";
    // Where the placeholder lives in the packaged folder (loaded on first need).
    static constexpr const char* FALLBACK_PATH = "assets-preload/NoTextureTexture.png";
    static constexpr const char* IO_ERROR = "ioError";
    static constexpr const char* SECURITY_ERROR = "securityError";
    // Files read and decoded per frame while loading.
    static constexpr int FILES_PER_FRAME = 24;

    // `stageHeight` chooses the texture root folder; below 0 takes the live
    // runtime's height (720 without one). The scale factor is always 1.
    explicit AdvancedAssetManager(float scaleFactor = 1, bool useMipmaps = false, double stageHeight = -1);
    ~AdvancedAssetManager() override;
    AdvancedAssetManager(const AdvancedAssetManager&) = delete;
    AdvancedAssetManager& operator=(const AdvancedAssetManager&) = delete;

    // --- queue
    // A path relative to the packaged folder, known by that text as its URL
    // (never size-tested). A missing file or folder is skipped.
    void enqueue(const std::string& relativePath);
    void enqueue(const std::vector<std::string>& relativePaths);
    void enqueue(const PackagedFile& handle);
    // The packaged path texture root folder + `relativePath`.
    void enqueueTextures(const std::string& relativePath);
    std::size_t numQueuedAssets() const { return queue_.size(); }
    // Loads everything queued so far; `onProgress` hears the ratio done, last 1.
    void loadQueue(std::function<void(double)> onProgress);
    bool isLoading() const { return !batches_.empty(); }
    void setClock(platform::FrameClock& clock);

    // --- lookups
    platform::TexturePtr getTexture(const std::string& name) const;
    // Every texture whose name begins with `prefix`, in case-insensitive name order.
    std::vector<platform::TexturePtr> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getTextureNames(const std::string& prefix = {}) const;
    // Never null: a missing name is logged and answered with the placeholder.
    platform::TexturePtr getNonNullableTexture(const std::string& name);
    std::shared_ptr<platform::Image> generateImage(const std::string& name, bool touchable = false,
                                                   bool centerPivots = false);
    // The texture at `index` of a prefix lookup's answer (ball pictures by ball
    // index): an index past the end logs and takes the last one, a negative
    // index logs and takes the first; an empty list gives null.
    static platform::TexturePtr textureAt(const std::vector<platform::TexturePtr>& textures, int index);
    // The bytes of a loaded data file that is neither a picture nor an atlas.
    const std::vector<std::uint8_t>* getByteArray(const std::string& name) const;

    // Run (without arguments) for each load of a packaged file whose size
    // differs from the size table.
    void setIncorrectAssetsCallback(std::function<void()> callback) { incorrect_ = std::move(callback); }

    // Forgets every loaded asset and stops a load under way; the callback and
    // the texture root folder stay.
    void purge() override;
    void dispose();

    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float s) { scaleFactor_ = s; }
    bool useMipmaps() const { return useMipmaps_; }
    const std::string& textureRootFolder() const { return textureRoot_; }

    // The asset name of a URL or path: the file name without folder and extension.
    static std::string assetName(const std::string& urlOrPath);

private:
    struct Item {
        std::string url;
        std::string file;  // on disk
        bool sizeTested;
    };
    struct Batch {
        std::vector<Item> items;
        std::size_t next = 0;
        std::function<void(double)> onProgress;
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> atlasDescriptions;
    };

    void add(const std::string& url, const std::string& file, bool sizeTested);
    void enqueuePath(const std::string& pathInPackage, bool asHandle);
    void step();
    void loadItem(Batch& batch, const Item& item);
    void finishBatch(Batch& batch);
    platform::TexturePtr placeholder();
    void stopClock();

    float scaleFactor_ = 1;
    bool useMipmaps_ = false;
    std::string textureRoot_;
    platform::TextureRegistry textures_;
    std::map<std::string, std::vector<std::uint8_t>> data_;
    std::vector<Item> queue_;
    std::deque<Batch> batches_;
    std::function<void()> incorrect_;
    platform::TexturePtr placeholder_;
    platform::FrameClock* clock_ = nullptr;
    platform::ClockHandle clockHandle_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::uint64_t generation_ = 0;
};
