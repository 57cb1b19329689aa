// Console: the program's text for the terminal (outcome lines, error messages, the log's
// echo). By default it goes straight to stdout or stderr. A thread can collect its text
// instead (a batch running its runs on several threads prints each run's text whole, in the
// order of the runs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stomp {

enum class ConsoleStream { Out, Err };

// Text collected on one thread, in the order it was written, by stream.
struct ConsoleText {
  std::vector<std::pair<ConsoleStream, std::string>> chunks;
  void Add(ConsoleStream stream, std::string_view text);
  // Writes the chunks to stdout and stderr in order and flushes both.
  void Print() const;
};

namespace Console {
void Write(ConsoleStream stream, std::string_view text);
inline void Out(std::string_view text) { Write(ConsoleStream::Out, text); }
inline void Err(std::string_view text) { Write(ConsoleStream::Err, text); }
// printf-style line parts for stdout.
void OutF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The calling thread's text goes into `into` from now on (null: to the terminal again).
void Collect(ConsoleText* into);
}  // namespace Console

}  // namespace stomp
