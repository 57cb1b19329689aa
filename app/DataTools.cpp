/*
 * Carries out two data commands, printing the schema built from the registered types and checking
 * a data folder, and turns each result into an exit code after switching off the log's echo.
 */
#include "app/DataTools.h"

#include <iostream>

#include "app/Runner.h"
#include "platform/core/Log.h"
#include "platform/data/Check.h"
#include "platform/data/Schema.h"
#include "platform/scene/Reflect.h"

#ifndef STOMP_DEFAULT_DATA_DIR
#define STOMP_DEFAULT_DATA_DIR "data"
#endif

namespace stomp::app {

int PrintSchema() {
  Log::SetEcho(false);
  std::cout << MakeSchema(TypeRegistry::Get()).dump(1) << "\n";
  // Flushed before the check: a full disk or a closed pipe shows only then.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "stomp: --schema: cannot write the schema to standard output\n";
    return kBadCommandLine;
  }
  return kRan;
}

int CheckProject(const Options& o) {
  Log::SetEcho(false);
  CheckReport r = CheckDataFolder(o.dataDir.empty() ? STOMP_DEFAULT_DATA_DIR : o.dataDir);
  for (const auto& e : r.errors) std::cerr << e << "\n";
  for (const auto& w : r.warnings) std::cerr << w << "\n";
  std::cerr << "stomp: --check: " << r.errors.size() << " error(s), " << r.warnings.size() << " warning(s) in "
            << r.filesRead << " file(s)\n";
  // Only errors decide the exit code: a folder with 0 errors and 3 warnings still returns kRan,
  // with the warnings listed on stderr.
  return r.errors.empty() ? kRan : kBadData;
}

}  // namespace stomp::app
