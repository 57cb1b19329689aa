// Light header for component and asset headers: declares the reflection hook.
// A reflected type declares   static void Reflect(stomp::TypeBuilder<T>& r);
// and its source file registers it with STOMP_REGISTER(T) (see Reflect.h).
#pragma once

#include "platform/core/EnumNames.h"  // enums named in level data

namespace stomp {
template <class T>
class TypeBuilder;
template <class S>
class StructBuilder;  // records: static void Reflect(stomp::StructBuilder<S>& b);
}  // namespace stomp
