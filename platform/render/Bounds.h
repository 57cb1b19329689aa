// The engine's one axis-aligned box type lives in core; this header keeps the module's include path.
#pragma once

#include "platform/core/Bounds.h"
