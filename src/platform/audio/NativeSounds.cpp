/*
 * Keeps decoded sounds under names and plays them on a fixed set of SDL2_mixer channels. One
 * function-local state object holds how the open went, the chunks, the looping channels and the
 * start counts. Loading goes through a check of the raw bytes and a copy in the storage folder
 * before the mixer decodes anything. The device must be open before a sound can be loaded, and
 * channels are halted before the chunks they play are freed. Which sound a channel plays is read
 * from the mixer by comparing chunk pointers, not from bookkeeping.
 */
#include "platform/audio/NativeSounds.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/events/PlatformLog.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/AtomicFile.h"

namespace platform {
namespace {

// Every scan over channels runs from 0 to this bound, so it must stay the number handed to
// Mix_AllocateChannels in `init`.
constexpr int CHANNELS = 24;

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;

// Owns the decoded chunks. A channel only borrows its chunk's pointer, so an entry of `chunks` may
// go only after the channels playing it are halted.
struct State {
    // Failed is kept apart from Never so that a later `init` answers at once instead of trying the
    // device again; `shutdown` leads back to Never.
    enum class Open { Never, Yes, Failed } open = Open::Never;
    std::string failure;
    std::map<std::string, Chunk> chunks;
    std::map<std::string, int> loops;  // name -> channel
    std::map<std::string, int> started;
};

State& state() {
    static State s;
    return s;
}

// Null for a name that is not loaded; callers use that as their test for "nothing to do".
Mix_Chunk* chunkOf(const std::string& name) {
    auto& s = state();
    auto it = s.chunks.find(name);
    return it == s.chunks.end() ? nullptr : it->second.get();
}

// An empty file counts as read and gives an empty string. `out` is left as it was when the file
// cannot be opened or the read breaks.
bool readAll(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

int mixVolume(double volume) {
    // NaN passes through std::clamp unchanged and has no defined integer rounding, so it is caught
    // first. Infinity becomes silence too, not full volume. Finite values are clamped and scaled
    // to the mixer's 0..128: 0.3 gives 38.4, so 38, and 1.7 gives 128.
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

// A free channel with its volume set before the sound starts, so the first
// buffer already plays at the asked loudness.
int start(const std::string& name, Mix_Chunk* chunk, double volume, int loops) {
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (Mix_Playing(ch)) continue;
        Mix_Volume(ch, mixVolume(volume));
        const int played = Mix_PlayChannel(ch, chunk, loops);
        // Counted only once the mixer has accepted the sound, so dropped plays do not show up in
        // `startedCount`.
        if (played >= 0) ++state().started[name];
        return played;
    }
    // All channels are busy: the new sound is dropped and none that is playing gets cut off.
    return -1;
}

} // namespace

// A missing MP3 decoder is only logged, since wave files play without it. A missing or unopenable
// device is final until `shutdown`, and its reason is kept for `failure`.
bool NativeSounds::init() {
    auto& s = state();
    if (s.open == State::Open::Yes) return true;
    if (s.open == State::Open::Failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s.open = State::Open::Failed;
        s.failure = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    // MP3 support comes from a decoder library SDL2_mixer loads on demand.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) logError(std::string("sounds: no MP3 decoder: ") + Mix_GetError());
    // 44100 Hz, signed 16-bit in native byte order, stereo, in buffers of 1024 frames, about 23 ms
    // each. `levelsOf` reads samples as this 16-bit format, so the two must change together.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        s.open = State::Open::Failed;
        s.failure = std::string("the audio device could not be opened: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    s.open = State::Open::Yes;
    s.failure.clear();
    return true;
}

bool NativeSounds::initialised() { return state().open == State::Open::Yes; }
const std::string& NativeSounds::failure() { return state().failure; }

namespace {
// The mixer trusts a wave file's chunk sizes and allocates what they claim, so
// a damaged header could ask for gigabytes. A wave file is accepted only when
// every chunk fits in the bytes that are there and it has its format and
// sample chunks; other files (compressed sounds) only up to a sane size.
constexpr std::size_t MAX_SOUND_BYTES = 16u << 20;

// Each byte goes through unsigned char because plain char may be signed, and a byte of 0x80 or
// more would then fill the upper bits with ones. The caller guarantees four bytes from `at`.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

bool plausibleSound(const std::string& b) {
    if (b.size() > MAX_SOUND_BYTES) return false;
    // Reached for anything that cannot be a full wave header: other formats pass and are left to
    // the decoder, while a file that starts with "RIFF" but is shorter than 12 bytes is refused.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return b.compare(0, 4, "RIFF") != 0;
    if (b.compare(8, 4, "WAVE") != 0) return false;
    bool format = false, samples = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint64_t size = le32(b, at + 4);
        // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap. Comparing
        // against what is left also avoids adding an untested size to `at`.
        if (size > b.size() - at - 8) return false;
        if (b.compare(at, 4, "fmt ") == 0) format = true;
        if (b.compare(at, 4, "data") == 0) samples = true;
        // Chunks are padded to even length: a 5-byte chunk at 12 puts the next at 12 + 8 + 5 + 1 =
        // 26. A step is at least 8 bytes, so the walk ends even on empty chunks.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return format && samples;
}
} // namespace

std::pair<SoundCopy, std::filesystem::path> NativeSounds::readableCopy(const std::filesystem::path& packaged,
                                                                       const std::filesystem::path& folder) {
    std::string bytes;
    std::error_code ec;
    // The packaged file is read whole and judged before the copy is touched, so a damaged package
    // never replaces a good copy.
    if (!std::filesystem::is_regular_file(packaged, ec) || !readAll(packaged, bytes))
        throw std::runtime_error("Sound file " + packaged.string() + " does not exist");
    if (!plausibleSound(bytes)) throw std::runtime_error("Sound file " + packaged.string() + " is damaged");
    const auto copy = folder / packaged.filename();
    bool had = false;
    if (std::filesystem::is_regular_file(copy, ec)) {
        had = true;
        // A later build may ship a changed file under the same name: the
        // copy is kept only while it equals the packaged file.
        std::string held;
        if (std::filesystem::file_size(copy, ec) == bytes.size() && !ec && readAll(copy, held) && held == bytes)
            return {SoundCopy::Found, copy};
    }
    // The error is not looked at here: without the folder the write below fails, and that path
    // falls back to the packaged file.
    std::filesystem::create_directories(folder, ec);
    if (!AtomicFile::write(copy, bytes)) {
        logError("sounds: could not write the copy " + copy.filename().string() + "; playing the packaged file");
        return {SoundCopy::Packaged, packaged};
    }
    return {had ? SoundCopy::Refreshed : SoundCopy::Copied, copy};
}

SoundCopy NativeSounds::loadSound(const std::string& name, const std::filesystem::path& file) {
    if (!initialised()) return SoundCopy::Packaged;
    auto [how, path] = readableCopy(file, AppFolders::storageDir());
    // Decoding comes before `stop` and the replacement, so a file that cannot be decoded throws
    // while the old sound of this name stays loaded and playing.
    Mix_Chunk* raw = Mix_LoadWAV(path.c_str());
    if (!raw) throw std::runtime_error("Sound file " + file.string() + " could not be read: " + Mix_GetError());
    auto& s = state();
    // Halts the channels still playing the old chunk, which the assignment below frees, and drops
    // its loop entry.
    stop(name);
    s.chunks[name] = Chunk(raw);
    s.started.erase(name);
    return how;
}

void NativeSounds::play(const std::string& name, double volume) {
    if (!initialised()) return;
    if (Mix_Chunk* c = chunkOf(name)) start(name, c, volume, 0);
}

void NativeSounds::loop(const std::string& name, double volume) {
    if (!initialised()) return;
    Mix_Chunk* c = chunkOf(name);
    if (!c) return;
    auto& s = state();
    auto it = s.loops.find(name);
    // The remembered channel number alone proves nothing; the channel must be playing this very
    // chunk. A loop that goes on keeps its old volume, as `volume` is used only for a new start.
    if (it != s.loops.end() && Mix_Playing(it->second) && Mix_GetChunk(it->second) == c) return;
    const int ch = start(name, c, volume, -1);
    if (ch >= 0) s.loops[name] = ch;
}

void NativeSounds::stop(const std::string& name) {
    if (!initialised()) return;
    auto& s = state();
    // Forgotten even when no chunk is found, so `loop` can start the sound afresh.
    s.loops.erase(name);
    Mix_Chunk* c = chunkOf(name);
    if (!c) return;
    for (int ch = 0; ch < CHANNELS; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) Mix_HaltChannel(ch);
}

void NativeSounds::unloadSounds() {
    if (!initialised()) return;
    // -1 addresses all channels; they must be silent before the chunks are freed below.
    Mix_HaltChannel(-1);
    auto& s = state();
    s.loops.clear();
    s.chunks.clear();
    s.started.clear();
}

bool NativeSounds::isLoaded(const std::string& name) { return chunkOf(name) != nullptr; }

bool NativeSounds::isLooping(const std::string& name) {
    auto& s = state();
    auto it = s.loops.find(name);
    Mix_Chunk* c = chunkOf(name);
    return it != s.loops.end() && c && Mix_Playing(it->second) && Mix_GetChunk(it->second) == c;
}

std::size_t NativeSounds::loadedCount() { return state().chunks.size(); }

int NativeSounds::playingCount(const std::string& name) {
    Mix_Chunk* c = chunkOf(name);
    if (!c || !initialised()) return 0;
    int n = 0;
    for (int ch = 0; ch < CHANNELS; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) ++n;
    return n;
}

int NativeSounds::startedCount(const std::string& name) {
    auto& s = state();
    auto it = s.started.find(name);
    return it == s.started.end() ? 0 : it->second;
}

std::optional<NativeSounds::Levels> NativeSounds::levelsOf(const std::string& name) {
    Mix_Chunk* c = chunkOf(name);
    if (!c) return std::nullopt;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || format != AUDIO_S16SYS || freq <= 0 || channels <= 0)
        return std::nullopt;
    const auto* samples = reinterpret_cast<const Sint16*>(c->abuf);
    // `alen` is in bytes and the samples of all output channels are interleaved, so `count` covers
    // every channel together.
    const std::size_t count = c->alen / sizeof(Sint16);
    Levels l;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Dividing by 32768 maps the lowest sample, -32768, to exactly full scale 1.
        const double v = samples[i] / 32768.0;
        l.peak = std::max(l.peak, std::abs(v));
        sum += v * v;
    }
    l.rms = count ? std::sqrt(sum / static_cast<double>(count)) : 0;
    // 176400 bytes are 88200 samples; over 2 channels at 44100 Hz that is 1 second.
    l.seconds = static_cast<double>(count) / channels / freq;
    return l;
}

void NativeSounds::shutdown() {
    auto& s = state();
    if (s.open == State::Open::Yes) {
        // Takes `init` apart in reverse: channels halted, chunks freed while the mixer is still
        // open, then mixer, decoders and SDL audio closed.
        Mix_HaltChannel(-1);
        s.loops.clear();
        s.chunks.clear();
        s.started.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Runs after a failed open as well, which is what allows `init` another attempt.
    s.open = State::Open::Never;
    s.failure.clear();
}

} // namespace platform
