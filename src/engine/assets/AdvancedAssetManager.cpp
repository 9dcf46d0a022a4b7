/*
 * Turns packaged paths into queue items, reads them in batches on a frame clock and files the
 * results in a texture registry and a byte map. loadQueue moves the queue into a batch, step works
 * through the front batch, loadItem sorts each file by its extension, and finishBatch resolves the
 * atlas descriptions once the batch's pictures are in. Listeners and callbacks run during a step
 * and may purge, so a generation counter tells step whether its batch still exists. Lookups work
 * at any time but see only what has loaded so far.
 */
#include "engine/assets/AdvancedAssetManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Log.h"
#include "engine/assets/AssetsProtection.h"
#include "global/Const.h"
#include "platform/display/TextureAtlas.h"
#include "platform/json/JsonParse.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/Runtime.h"

namespace fs = std::filesystem;

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string extensionOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot in a folder name is not an extension: "v1.2/readme" gives an empty text.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

bool isPicture(const std::string& ext) {
    const std::string e = lower(ext);
    return e == "png" || e == "jpg" || e == "jpeg" || e == "gif";
}

// A path inside the packaged folder: relative, without "..", so a queued text
// never reaches outside it.
bool safeInside(const std::string& p) {
    // An absolute path would replace the root when the two are joined, and a backslash is a folder
    // separator on Windows.
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    // Whole parts are compared, so a name such as "a..b" is still accepted.
    for (const auto& part : fs::path(p))
        if (part == "..") return false;
    return true;
}

} // namespace

// Strips trailing slashes so that url() has one form per folder. A text of slashes only becomes
// empty, which enqueuePath then refuses.
PackagedFile PackagedFile::of(std::string pathInPackage) {
    while (!pathInPackage.empty() && pathInPackage.back() == '/') pathInPackage.pop_back();
    return PackagedFile{std::move(pathInPackage)};
}

AdvancedAssetManager::AdvancedAssetManager(float /*scaleFactor*/, bool useMipmaps, double stageHeight)
    : useMipmaps_(useMipmaps) {
    if (stageHeight < 0) {
        const auto* rt = platform::Runtime::current();
        stageHeight = rt ? rt->height() : Const::WORLD_GRAPHICS_H;
    }
    const AssetScale& row = Const::assetScaleFor(stageHeight);
    // Textures keep the pixel size of their files; views scale themselves.
    scaleFactor_ = 1;
    textureRoot_ = std::string(Const::ASSETS_ROOT) + row.folder;
    Log::dd("Atlas: $$ assets scale: $$", row.folder, scaleFactor_);
}

// The clock's function captures this, so it is taken off the clock before the members go.
AdvancedAssetManager::~AdvancedAssetManager() { stopClock(); }

std::string AdvancedAssetManager::assetName(const std::string& urlOrPath) {
    std::string name = urlOrPath;
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // Only the last dot cuts, and a leading one does not: "balls/ball.1.png" gives "ball.1", while
    // ".png" stays whole.
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

void AdvancedAssetManager::add(const std::string& url, const std::string& file, bool sizeTested) {
    queue_.push_back(Item{url, file, sizeTested});
}

// Queues one file, or each regular file below a folder. asHandle decides two things together: the
// "app:/" form of the URL, which the size table uses as its key, and whether the size is tested at
// all.
void AdvancedAssetManager::enqueuePath(const std::string& pathInPackage, bool asHandle) {
    if (!safeInside(pathInPackage)) {
        Log::ee("Not a packaged path: $$", pathInPackage);
        return;
    }
    const fs::path root = platform::AppFolders::packagedDir();
    const fs::path full = root / pathInPackage;
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) {
        add(asHandle ? "app:/" + pathInPackage : pathInPackage, full.string(), asHandle);
        return;
    }
    if (!fs::is_directory(full, ec)) return;  // missing: skipped
    // Every file below the folder, in path order so that loads repeat exactly.
    std::vector<std::string> files;
    // The error_code overloads keep an unreadable folder from throwing. generic_string writes "/"
    // on every platform, so the URLs match the table's keys on Windows too.
    for (fs::recursive_directory_iterator it(full, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
    std::sort(files.begin(), files.end());
    for (const std::string& rel : files) add(asHandle ? "app:/" + rel : rel, (root / rel).string(), asHandle);
}

void AdvancedAssetManager::enqueue(const std::string& relativePath) { enqueuePath(relativePath, false); }

void AdvancedAssetManager::enqueue(const std::vector<std::string>& relativePaths) {
    for (const auto& p : relativePaths) enqueue(p);
}

void AdvancedAssetManager::enqueue(const PackagedFile& handle) { enqueuePath(handle.path, true); }

void AdvancedAssetManager::enqueueTextures(const std::string& relativePath) {
    enqueue(PackagedFile::of(textureRoot_ + relativePath));
}

void AdvancedAssetManager::setClock(platform::FrameClock& clock) {
    const bool running = clockHandle_ != 0;
    // The function must leave the old clock before clock_ changes, since stopClock finds the clock
    // through clock_. If a load was running, loadQueue puts step on the new clock, and files still
    // waiting in the queue start as a further batch.
    stopClock();
    clock_ = &clock;
    if (running) loadQueue(nullptr);
}

void AdvancedAssetManager::loadQueue(std::function<void(double)> onProgress) {
    // A callback gets a batch even when nothing is queued, so that it still hears its final 1.
    // Without a callback and without new files, a load already under way is left as it is.
    if (onProgress || !queue_.empty() || batches_.empty()) {
        Batch b;
        b.items.swap(queue_);
        b.onProgress = std::move(onProgress);
        batches_.push_back(std::move(b));
    }
    if (clockHandle_ == 0) {
        platform::FrameClock& clock = clock_ ? *clock_ : platform::FrameClock::main();
        // step runs only while life_ can still be locked. Capturing the shared_ptr itself would
        // keep it alive and make that check useless.
        std::weak_ptr<int> life = life_;
        clockHandle_ = clock.addFunction(
            [this, life](double) {
                if (life.lock()) step();
            },
            life_);
    }
}

void AdvancedAssetManager::stopClock() {
    if (clockHandle_ == 0) return;
    platform::FrameClock& clock = clock_ ? *clock_ : platform::FrameClock::main();
    clock.remove(clockHandle_);
    clockHandle_ = 0;
}

// One tick: loads up to FILES_PER_FRAME files of the front batch, then reports. A batch of 50
// files takes three ticks of 24, 24 and 2 files and reports 0.48, 0.96 and 1. Later batches wait
// until this one is popped.
void AdvancedAssetManager::step() {
    if (batches_.empty()) {
        stopClock();
        return;
    }
    const std::uint64_t generation = generation_;
    Batch& batch = batches_.front();
    for (int n = 0; n < FILES_PER_FRAME && batch.next < batch.items.size(); ++n) {
        // Copied, because a purge during the load frees the vector that holds it. next moves on
        // first, so a file that fails is not tried again.
        const Item item = batch.items[batch.next++];
        loadItem(batch, item);
        // The purge has destroyed what `batch` refers to, so the check reads only members of the
        // manager.
        if (generation != generation_) return;  // purged by a listener
    }
    const bool done = batch.next >= batch.items.size();
    if (done) finishBatch(batch);
    // An empty batch is done at once, which also avoids dividing zero by zero.
    const double ratio = done ? 1.0 : static_cast<double>(batch.next) / static_cast<double>(batch.items.size());
    // Copied out, since pop_front below destroys the batch together with its callback.
    auto progress = batch.onProgress;
    if (done) {
        batches_.pop_front();
        if (batches_.empty()) stopClock();
    }
    // Called last, when the batch and clock state is settled, so the listener can purge or start
    // another load from here.
    if (progress) progress(ratio);
}

void AdvancedAssetManager::loadItem(Batch& batch, const Item& item) {
    std::ifstream f(item.file, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (f) bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit and is reported as an error. An empty file opens
    // normally and is dropped below without an event.
    if (!f && !f.eof()) {
        Log::dd("IO error: $$", "cannot read " + item.url);
        dispatchEventWith(IO_ERROR, item.url);
        return;
    }
    if (bytes.empty()) return;
    // A wrong size is only reported; it does not by itself keep the file from loading. The
    // callback is called through a copy, so it may replace itself while it runs.
    if (item.sizeTested && incorrect_ && AssetsProtection::differs(item.url, bytes.size())) {
        auto cb = incorrect_;
        cb();
    }
    const std::string ext = extensionOf(item.url);
    const std::string name = assetName(item.url);
    if (isPicture(ext)) {
        auto texture = platform::Texture::fromEncoded(bytes.data(), bytes.size(), scaleFactor_, item.url);
        if (!texture) {
            Log::dd("IO error: $$", "cannot decode " + item.url);
            dispatchEventWith(IO_ERROR, item.url);
            return;
        }
        textures_.addTexture(name, std::move(texture));
        return;
    }
    if (lower(ext) == "json") {
        // Parked until the batch ends, because its picture may come later: in path order
        // "balls.json" precedes "balls.png".
        batch.atlasDescriptions.emplace_back(item.url, std::move(bytes));
        return;
    }
    data_[name] = std::move(bytes);
}

void AdvancedAssetManager::finishBatch(Batch& batch) {
    for (auto& [url, bytes] : batch.atlasDescriptions) {
        const std::string text(bytes.begin(), bytes.end());
        // Text that does not parse becomes a null document, fails the test below and is kept as a
        // data file.
        const nlohmann::json doc = platform::parseJson(text).value_or(nlohmann::json());
        if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string() ||
            !doc.contains("textures")) {
            // Not an atlas: kept as a data file.
            data_[assetName(url)] = std::move(bytes);
            continue;
        }
        // Cut down the same way as loaded file names, so "img/balls.png" finds the texture
        // "balls". The picture may also come from an earlier batch.
        const std::string imageName = assetName(doc["image"].get<std::string>());
        auto picture = textures_.getTexture(imageName);
        std::string error;
        auto atlas = picture ? platform::TextureAtlas::fromJson(text, picture, &error) : nullptr;
        if (!atlas) {
            Log::ee("Atlas $$ refused: $$", url, picture ? error : "its picture is not loaded");
            continue;
        }
        // The picture is known through its sub-textures only.
        textures_.removeTexture(imageName);
        // Added after the removal, which could otherwise take away a sub-texture that bears the
        // picture's own name.
        textures_.addAtlas(atlas);
    }
    batch.atlasDescriptions.clear();
}

platform::TexturePtr AdvancedAssetManager::getTexture(const std::string& name) const { return textures_.getTexture(name); }

std::vector<platform::TexturePtr> AdvancedAssetManager::getTextures(const std::string& prefix) const {
    return textures_.getTextures(prefix);
}

std::vector<std::string> AdvancedAssetManager::getTextureNames(const std::string& prefix) const {
    return textures_.getNames(prefix);
}

// Tries three sources in turn: a loaded texture of the fallback name, the packaged file read
// directly from disk without the queue, and a drawn checker. The last two are cached in
// placeholder_, which purge leaves in place.
platform::TexturePtr AdvancedAssetManager::placeholder() {
    if (auto t = textures_.getTexture(FALLBACK_TEXTURE)) return t;
    if (!placeholder_) {
        const fs::path file = platform::AppFolders::packagedDir() / FALLBACK_PATH;
        std::ifstream f(file, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        if (!bytes.empty()) placeholder_ = platform::Texture::fromEncoded(bytes.data(), bytes.size(), 1, FALLBACK_PATH);
        if (!placeholder_) {
            Log::ee("The packaged $$ is missing; a drawn checker stands in", FALLBACK_PATH);
            // 4 by 4 pixels with four bytes each: red, green, blue, alpha.
            std::vector<std::uint8_t> px(4 * 4 * 4);
            for (int i = 0; i < 16; ++i) {
                // Halving column and row makes cells of 2 by 2 pixels. Pixel 2 (column 2, row 0)
                // gives 1 and is black; pixel 10 (column 2, row 2) gives 2 and is magenta.
                const bool magenta = ((i % 4) / 2 + (i / 4) / 2) % 2 == 0;
                px[i * 4 + 0] = magenta ? 255 : 0;
                px[i * 4 + 1] = 0;
                px[i * 4 + 2] = magenta ? 255 : 0;
                px[i * 4 + 3] = 255;
            }
            placeholder_ = platform::Texture::fromPixels(4, 4, std::move(px), 1);
        }
    }
    return placeholder_;
}

platform::TexturePtr AdvancedAssetManager::getNonNullableTexture(const std::string& name) {
    if (auto t = textures_.getTexture(name)) return t;
    Log::ee("There is no texture with name \"$$\", it will be replaced with NoTextureTexture", name);
    return placeholder();
}

std::shared_ptr<platform::Image> AdvancedAssetManager::generateImage(const std::string& name, bool touchable,
                                                                     bool centerPivots) {
    auto image = platform::Image::create(getNonNullableTexture(name));
    // The image keeps the requested name even when it shows the placeholder.
    image->setName(name);
    image->setTouchable(touchable);
    image->setUseHandCursor(touchable);
    if (centerPivots) image->alignPivotToCenter();
    return image;
}

platform::TexturePtr AdvancedAssetManager::textureAt(const std::vector<platform::TexturePtr>& textures, int index) {
    if (textures.empty()) return nullptr;
    const auto length = static_cast<int>(textures.size());
    if (index >= length) {
        Log::ee("invalid texture index or textures array length ($$, $$)", index, length);
        return textures.back();
    }
    if (index < 0) {
        Log::ee("invalid texture index ($$)", index);
        return textures.front();
    }
    return textures[static_cast<std::size_t>(index)];
}

// The pointer stays valid while other files are added, as map nodes do not move. A later file of
// the same name changes the bytes behind it, and purge leaves it dangling.
const std::vector<std::uint8_t>* AdvancedAssetManager::getByteArray(const std::string& name) const {
    auto it = data_.find(name);
    return it == data_.end() ? nullptr : &it->second;
}

void AdvancedAssetManager::purge() {
    // Raised so that a step further up the call stack notices the purge and leaves its batch
    // alone. Dropped batches do not report a final 1.
    ++generation_;
    stopClock();
    batches_.clear();
    queue_.clear();
    textures_.purge();
    data_.clear();
}

void AdvancedAssetManager::dispose() { purge(); }
