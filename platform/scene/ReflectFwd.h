// Light header for component and asset headers: declares the reflection hook.
// A reflected type declares   static void Reflect(stomp::TypeBuilder<T>& r);
// and its source file registers it with STOMP_REGISTER(T) (see Reflect.h).
#pragma once

namespace stomp {
template <class T>
class TypeBuilder;
template <class S>
class StructBuilder;  // records: static void Reflect(stomp::StructBuilder<S>& b);
template <class E>
struct EnumNames;  // enums named in level data (Kind.h)
}  // namespace stomp
