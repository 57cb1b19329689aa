// Files the game reads: level data, images, sounds. Size limits, whole-file reads, the
// counted opening of data files, and the text helpers that data errors use.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace stomp {

// Limits of level data and input scripts (documented in the README).
inline constexpr size_t kMaxJsonDepth = 512;                 // nested arrays and objects
inline constexpr size_t kMaxJsonFileBytes = 64u << 20;       // 64 MiB per JSON file
inline constexpr size_t kMaxImageFileBytes = 32u << 20;      // 32 MiB per image file
inline constexpr int kMaxImageSide = 4096;                   // pixels per side of an image
inline constexpr size_t kMaxAudioFileBytes = 256u << 20;     // 256 MiB per WAV file
inline constexpr long long kMaxAudioFrames = 600LL * 48000;  // 10 minutes at 48 kHz

// Reads a whole regular file of at most `maxBytes`. On failure returns false and sets
// `error` to what went wrong ("cannot open", "is a folder, not a file", "is larger than ...").
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// Walks the folder `root` without ever throwing: `file` gets each regular file below it
// (its path relative to `root`, '/' between folders); `bad` gets each entry that cannot be
// followed (a link that loops) or folder that cannot be read, with the reason, and the
// walk goes on. Links to folders are not followed (they may lead back up).
void WalkFolder(const std::string& root,
                const std::function<void(const std::string& rel, const std::filesystem::directory_entry& e)>& file,
                const std::function<void(const std::string& rel, const std::string& why)>& bad);

// Every file the game reads (level data, images, sounds) is opened here, and counted: once
// a level has loaded, playing it opens none (a test holds the count still over frames).
std::ifstream OpenDataFile(const std::string& path);
long long DataFilesOpened();

// A JSON pointer token: '~' and '/' escaped.
std::string PointerToken(std::string_view key);

// `s` with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view s);
// `s` cut to at most `maxBytes`, never inside a UTF-8 character.
std::string CutUtf8(std::string_view s, size_t maxBytes);

}  // namespace stomp
