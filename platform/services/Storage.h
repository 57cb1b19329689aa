// Storage: where a game keeps its small saved records (progress, settings) by name. The
// desktop back end is a folder, each record a file written atomically (a temporary file
// renamed over the old one); the browser back end keeps each record under a key of the
// page's local storage.
// No storage is installed by default: a run then saves nothing and reads nothing.
#pragma once

#include <memory>
#include <string>

namespace stomp {

class Storage {
 public:
  enum class Result { Ok, Missing, Failed };

  virtual ~Storage() = default;
  // Reads record `name` into `out`; Missing when there is none, Failed (with `error`) when
  // it cannot be read.
  virtual Result Read(const std::string& name, std::string& out, std::string& error) = 0;
  // Replaces record `name` as a whole: a reader sees the old record or the new one.
  virtual bool Write(const std::string& name, const std::string& data, std::string& error) = 0;
  // Removes record `name`; removing a missing record succeeds.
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

// Records as files in a folder (made when the first record is written).
class FolderStorage : public Storage {
 public:
  explicit FolderStorage(std::string folder) : folder_(std::move(folder)) {}
  Result Read(const std::string& name, std::string& out, std::string& error) override;
  bool Write(const std::string& name, const std::string& data, std::string& error) override;
  bool Remove(const std::string& name, std::string& error) override;
  std::string Where() const override { return folder_; }

  // The user's data folder for `app`: $XDG_DATA_HOME/app, else $HOME/.local/share/app;
  // empty when neither variable is set.
  static std::string UserDataFolder(const std::string& app);

 private:
  std::string folder_;
};

}  // namespace stomp
