// Light header for component and asset headers: declares the reflection hook.
// A reflected type declares   static void Reflect(stomp::TypeBuilder<T>& r);
// and its source file registers it with STOMP_REGISTER(T) (see Reflect.h).
#pragma once

namespace stomp {
template <class T>
class TypeBuilder;
}
