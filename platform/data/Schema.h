// The JSON Schema (draft 2020-12) of level data, written from the type registry: every
// component and asset type with its fields, their forms, defaults and enum names. One schema
// covers every kind of file: project.json, scenes, templates (and resources) and assets.
#pragma once

#include "platform/data/Json.h"

namespace stomp {

class TypeRegistry;

Json MakeSchema(const TypeRegistry& registry);
// A field's default as the schema shows it: floats at float precision (0.1, not
// 0.10000000149011612).
Json TidyNumbers(const Json& j);

}  // namespace stomp
