// Reading JSON text from files we do not trust: level data, input scripts.
//
// The parser builds the document itself, in time linear in the text: nesting is limited,
// a key written twice in one object is an error, numbers that overflow are errors (with the
// JSON pointer of the value), and files above a size limit are refused before reading.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Files.h"
#include "platform/data/Json.h"

namespace stomp {

// Parses `text`; throws DataError "file: /pointer: what" on any fault.
Json ParseJsonText(std::string_view text, const std::string& file);

}  // namespace stomp
