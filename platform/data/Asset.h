// Asset: plain stored data shared by reference (materials, clips, sound definitions,
// curves, controllers). Loaded once per path by the content database.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace stomp {

class ReadContext;

class Asset : public Object {
 public:
  std::string name;
  std::string assetPath;  // data-relative path it was loaded from; empty when made in code
  // Runs after the fields were read (load binary data, build caches).
  virtual void OnLoaded(ReadContext&) {}
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace stomp
