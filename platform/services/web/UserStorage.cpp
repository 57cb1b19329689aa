// The browser's player storage: each record is a key of the page's local storage, named
// after the app and the record ("stomp/progress.txt"), holding the same text the desktop
// keeps in a file. A storage the browser refuses (blocked, private mode, full) throws in
// JavaScript; each call catches that and reports it as a failed call with the browser's
// message, so the game plays on.
#include <emscripten.h>

#include <memory>
#include <string>

#include "platform/services/Storage.h"

namespace stomp {

namespace {

// The calls leave their text (the value read, or the browser's error) in
// Module.stompStorageText, taken by TakeText.
// clang-format off
EM_JS(int, stomp_storage_call, (int op, const char* key, const char* value), {
  try {
    var store = window.localStorage;
    if (!store) throw new Error('this browser has no local storage');
    var k = UTF8ToString(key);
    if (op == 0) {
      var v = store.getItem(k);
      if (v === null) return 1;
      Module.stompStorageText = v;
    } else if (op == 1) {
      store.setItem(k, UTF8ToString(value));
    } else if (op == 2) {
      store.removeItem(k);
    }
    return 0;
  } catch (e) {
    Module.stompStorageText = String((e && e.name && e.message) ? e.name + ': ' + e.message : e);
    return 2;
  }
});

EM_JS(int, stomp_storage_text_size, (), {
  return lengthBytesUTF8(Module.stompStorageText || "") + 1;
});

EM_JS(void, stomp_storage_text_copy, (char* out, int size), {
  stringToUTF8(Module.stompStorageText || "", out, size);
  Module.stompStorageText = "";
});
// clang-format on

enum Op { kRead = 0, kWrite = 1, kRemove = 2 };
enum Status { kOk = 0, kMissing = 1, kFailed = 2 };

std::string TakeText() {
  const int size = stomp_storage_text_size();
  std::string text(static_cast<size_t>(size), '\0');
  stomp_storage_text_copy(text.data(), size);
  text.resize(static_cast<size_t>(size - 1));
  return text;
}

class LocalStorage : public Storage {
 public:
  explicit LocalStorage(std::string prefix) : prefix_(std::move(prefix)) {}

  Result Read(const std::string& name, std::string& out, std::string& error) override {
    switch (stomp_storage_call(kRead, Key(name).c_str(), nullptr)) {
      case kOk:
        out = TakeText();
        return Result::Ok;
      case kMissing:
        return Result::Missing;
      default:
        error = "cannot read " + Key(name) + ": " + TakeText();
        return Result::Failed;
    }
  }

  bool Write(const std::string& name, const std::string& data, std::string& error) override {
    // A record is text: a zero byte would end it early on the way to JavaScript.
    if (data.find('\0') != std::string::npos) {
      error = "cannot write " + Key(name) + ": the record holds a zero byte";
      return false;
    }
    return Done(stomp_storage_call(kWrite, Key(name).c_str(), data.c_str()), "write", name, error);
  }

  bool Remove(const std::string& name, std::string& error) override {
    return Done(stomp_storage_call(kRemove, Key(name).c_str(), nullptr), "remove", name, error);
  }

  std::string Where() const override { return "the browser's local storage (" + prefix_ + "*)"; }

 private:
  std::string Key(const std::string& name) const { return prefix_ + name; }

  bool Done(int status, const char* verb, const std::string& name, std::string& error) {
    if (status == kOk) return true;
    error = std::string("cannot ") + verb + " " + Key(name) + ": " + TakeText();
    return false;
  }

  std::string prefix_;
};

}  // namespace

std::unique_ptr<Storage> Storage::ForUser(const std::string& app, std::string& why) {
  // A page whose storage is blocked outright (the browser's settings) has none to offer.
  if (stomp_storage_call(-1, "", nullptr) != kOk) {
    why = "the browser's local storage cannot be used (" + TakeText() + ")";
    return nullptr;
  }
  return std::make_unique<LocalStorage>(app + "/");
}

}  // namespace stomp
