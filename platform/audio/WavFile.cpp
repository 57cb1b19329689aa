/*
 * Streams 16-bit samples into a WAV file whose length is not known beforehand. Open writes a
 * header with a data size of zero, Write appends samples and counts their bytes, and Close goes
 * back to write the header again with the real count. A failed write is remembered and stops
 * further writing, and Close reports it.
 */
#include "platform/audio/WavFile.h"

#include <bit>
#include <cerrno>
#include <cstring>

namespace stomp {

namespace {

// The RIFF sizes are 32-bit: the data chunk stops where the whole file would pass them.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// The 44-byte header of a PCM file holding `dataBytes` of 16-bit samples.
void Header(unsigned char* h, int channels, int rate, uint32_t dataBytes) {
  std::memcpy(h, "RIFF", 4);
  // This size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
  Put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // integer PCM
  Put16(h + 22, static_cast<uint16_t>(channels));
  Put32(h + 24, static_cast<uint32_t>(rate));
  Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
  Put16(h + 32, static_cast<uint16_t>(channels * 2));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() {
  std::string ignored;
  Close(ignored);
}

bool WavWriter::Open(const std::string& path, int channels, int rate, std::string& error) {
  std::string ignored;
  Close(ignored);
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = std::string("cannot write \"") + path + "\": " + std::strerror(errno);
    return false;
  }
  bytes_ = 0;
  failed_ = truncated_ = false;
  channels_ = channels;
  rate_ = rate;
  unsigned char h[44];
  Header(h, channels, rate, 0);
  // Open still returns true when the header cannot be written; the failure comes out in Close.
  failed_ = std::fwrite(h, 1, sizeof h, file_) != sizeof h;
  return true;
}

void WavWriter::Write(const int16_t* samples, size_t count) {
  if (!file_ || failed_ || count == 0) return;
  // Halving rounds down to whole samples: an empty file has room for 4294967259 / 2 = 2147483629
  // of them, so bytes_ fits the header's 32-bit field in Close.
  uint64_t room = (kMaxDataBytes - bytes_) / 2;
  if (count > room) {
    count = static_cast<size_t>(room);
    truncated_ = true;
  }
  if (std::endian::native == std::endian::little) {
    failed_ = std::fwrite(samples, 2, count, file_) != count;
  } else {
    for (size_t i = 0; i < count && !failed_; ++i) {
      unsigned char b[2];
      Put16(b, static_cast<uint16_t>(samples[i]));
      failed_ = std::fwrite(b, 1, 2, file_) != 2;
    }
  }
  if (!failed_) bytes_ += static_cast<uint64_t>(count) * 2;
}

bool WavWriter::Close(std::string& error) {
  if (!file_) return true;
  unsigned char h[44];
  Header(h, channels_, rate_, static_cast<uint32_t>(bytes_));
  bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h;
  // fclose comes first in the expression so that it runs even after a failure, and its own result
  // counts because buffered bytes may be written out only here.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) error = "a write failed (is the disk full?)";
  return ok;
}

}  // namespace stomp
