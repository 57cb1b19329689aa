/*
 * Sends each piece of text either to the calling thread's collector or straight to the terminal,
 * decided by one thread-local pointer. Collected chunks are later replayed through the same
 * low-level writer that direct text uses.
 */
#include "platform/core/Console.h"

#include <cstdarg>
#include <cstdio>

namespace stomp {

namespace {
thread_local ConsoleText* t_collect = nullptr;

void Put(ConsoleStream stream, std::string_view text) {
  FILE* f = stream == ConsoleStream::Out ? stdout : stderr;
  if (f == stderr) std::fflush(stdout);  // what came before it on stdout shows first
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}
}  // namespace

void ConsoleText::Add(ConsoleStream stream, std::string_view text) {
  // Neighbouring writes to one stream merge, so a new chunk starts only where the stream changes.
  if (!chunks.empty() && chunks.back().first == stream)
    chunks.back().second += text;
  else
    chunks.emplace_back(stream, std::string(text));
}

void ConsoleText::Print() const {
  // Put skips the collector; Write here could append to the very list being walked.
  for (const auto& [stream, text] : chunks) Put(stream, text);
}

namespace Console {

void Write(ConsoleStream stream, std::string_view text) {
  if (t_collect)
    t_collect->Add(stream, text);
  else
    Put(stream, text);
}

void OutF(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up `args`; a second pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  // `n` leaves out the closing NUL: 255 characters fit, 256 take the second pass.
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    Out(std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, again);
  va_end(again);
  big.resize(static_cast<size_t>(n));
  Out(big);
}

void Collect(ConsoleText* into) { t_collect = into; }

}  // namespace Console

}  // namespace stomp
