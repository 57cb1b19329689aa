// Asset: plain stored data shared by reference (materials, clips, sound definitions,
// curves, controllers). Loaded once per path by the content database.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace stomp {

class Engine;
class GameObject;
class Transform;

// What an asset sees of the reading of its file once its fields are read.
class AssetLoad {
 public:
  // A data error of the asset's file: "file: /pointer: what" (thrown by Raise).
  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
    Raise(pointer, what);
    std::terminate();
  }
  // Whether files beside the level data can be found (false for an asset read from memory).
  virtual bool HasDataFolder() const = 0;
  // A data-relative path the field at `pointer` names, resolved inside the data folder
  // (links included); a path outside it fails at `pointer`.
  virtual std::string ResolvePath(const std::string& rel, const std::string& pointer) const = 0;

 protected:
  ~AssetLoad() = default;
  // Throws the error; never returns.
  virtual void Raise(const std::string& pointer, const std::string& what) const = 0;
};

class Asset : public Object {
 public:
  std::string name;
  std::string assetPath;  // data-relative path it was loaded from; empty when made in code
  // Runs after the fields were read (load binary data, build caches).
  virtual void OnLoaded(AssetLoad&) {}
  // Runs when a scene has been loaded into `engine` with this asset among the loaded ones
  // (`self` is the shared handle to it): work that would otherwise fall on the first frame
  // that uses it (a sound's device buffer) is done here, before any frame runs.
  virtual void PrepareFor(Engine&, const std::shared_ptr<Asset>& /*self*/) {}
  // An asset that holds others (a model's meshes): the one named `name`, null when none.
  virtual std::shared_ptr<Asset> FindPart(std::string_view) const { return nullptr; }
  // An asset placed like a template (a model): its objects under `parent`, under
  // construction (the caller finishes them); null for the assets that hold none.
  virtual GameObject* BuildHierarchy(Engine&, Transform*) const { return nullptr; }
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace stomp
