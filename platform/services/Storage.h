// Storage: where a game keeps its small saved records (progress, settings) by name. The
// desktop back end is a folder, each record a file written atomically (a temporary file of
// the writer's own, synced, renamed over the old one); the browser back end keeps each
// record under a key of the page's local storage.
// No storage is installed by default: a run then saves nothing and reads nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace stomp {

class Storage {
 public:
  enum class Result { Ok, Missing, Failed };
  // What a save makes of the record saved now: `saved` is null when there is none (or it
  // cannot be read); the text returned replaces it.
  using Merge = std::function<std::string(const std::string* saved)>;

  virtual ~Storage() = default;
  // Reads record `name` into `out`; Missing when there is none, Failed (with `error`) when
  // it cannot be read (not a regular file, too large, a read error).
  virtual Result Read(const std::string& name, std::string& out, std::string& error) = 0;
  // Replaces record `name` as a whole: a reader sees the old record or the new one.
  virtual bool Write(const std::string& name, const std::string& data, std::string& error) = 0;
  // Replaces record `name` with what `merge` makes of it. Other processes updating the same
  // record wait meanwhile, so that none of them replaces what another has just saved.
  virtual bool Update(const std::string& name, const Merge& merge, std::string& error);
  // Removes record `name` (whatever stands under its name); removing a missing record succeeds.
  virtual bool Remove(const std::string& name, std::string& error) = 0;
  // Where the records live, for messages.
  virtual std::string Where() const = 0;

  // The installed storage; null when none.
  static Storage* Current();
  static void Install(std::unique_ptr<Storage> storage);

  // The player's own storage for `app` on this target (the desktop: the user's data
  // folder; a browser: the page's local storage); null, with the reason in `why`, when
  // there is none.
  static std::unique_ptr<Storage> ForUser(const std::string& app, std::string& why);
};

// Records as files in a folder (made when the first record is written). Only regular files
// up to kMaxRecordBytes are read (a folder, a device or a pipe under a record's name is a
// read error, never a wait); writes never follow a link.
class FolderStorage : public Storage {
 public:
  static constexpr size_t kMaxRecordBytes = 1u << 20;

  explicit FolderStorage(std::string folder) : folder_(std::move(folder)) {}
  Result Read(const std::string& name, std::string& out, std::string& error) override;
  bool Write(const std::string& name, const std::string& data, std::string& error) override;
  bool Update(const std::string& name, const Merge& merge, std::string& error) override;
  bool Remove(const std::string& name, std::string& error) override;
  std::string Where() const override { return folder_; }

  // The user's data folder for `app`: $XDG_DATA_HOME/app, else $HOME/.local/share/app
  // (a relative XDG_DATA_HOME is ignored, as the base-directory rules say); empty when
  // there is neither.
  static std::string UserDataFolder(const std::string& app);

  // The steps of a save, in order; a hook set here is called after each (tests stop a
  // process there to see what a save interrupted at that point leaves behind).
  enum class SaveStep { Locked, Created, Written, Synced, Renamed, FolderSynced };
  static void SetSaveStepHook(void (*hook)(SaveStep step));

 private:
  std::string folder_;
};

// Records held in memory only (a replay's progress, which must not touch the player's).
class MemoryStorage : public Storage {
 public:
  Result Read(const std::string& name, std::string& out, std::string& error) override;
  bool Write(const std::string& name, const std::string& data, std::string& error) override;
  bool Remove(const std::string& name, std::string& error) override;
  std::string Where() const override { return "memory (this run only)"; }

 private:
  std::map<std::string, std::string> records_;
};

}  // namespace stomp
