// WavWriter: 16-bit PCM WAV written as it comes (the header's sizes are filled in when the
// file is closed), so a long run's sound never has to be held whole in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace stomp {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Creates (or truncates) `path`; false with the reason in `error` when it cannot.
  bool Open(const std::string& path, int channels, int rate, std::string& error);
  // Appends interleaved samples. Past the format's 4 GiB limit the rest is dropped (the
  // file stays valid; truncated() tells).
  void Write(const int16_t* samples, size_t count);
  // Writes the sizes and closes; false with the reason when any write failed.
  bool Close(std::string& error);

  bool isOpen() const { return file_ != nullptr; }
  uint64_t samplesWritten() const { return bytes_ / 2; }
  bool truncated() const { return truncated_; }

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 2, rate_ = 0;
  uint64_t bytes_ = 0;  // of sample data written
  bool failed_ = false;
  bool truncated_ = false;
};

}  // namespace stomp
