# Warnings switched off for single files where the compiler is proven wrong, each with the
# reason. Every other file compiles with -Wall -Wextra -Wpedantic (and -Werror in CI).
#
# GCC 12 (fixed in 13): joining a string literal and a temporary std::string
# ("/" + PointerToken(k), "o" + std::to_string(i), std::string(PATH) + "/stomp") inlines
# basic_string::insert into a memcpy whose size GCC bounds wrongly: it reports a copy of
# more than PTRDIFF_MAX bytes (-Wstringop-overflow), one overlapping itself (-Wrestrict) or
# one past the end of a 32-byte string (-Warray-bounds) that no input can reach (GCC bugs
# 105329, 105651). Which of the three shows depends on the inlining, so all three go, for
# these files only. A file with options of its own compiles alone, outside the batches of a
# unity build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(gcc12_string_concat platform/input/InputScript.cpp tests/platform/scene/RunStateTest.cpp
                          tests/app/BadInputTest.cpp)
  list(TRANSFORM gcc12_string_concat PREPEND ${CMAKE_SOURCE_DIR}/)
  set_source_files_properties(${gcc12_string_concat} PROPERTIES COMPILE_OPTIONS
                              "-Wno-stringop-overflow;-Wno-array-bounds;-Wno-restrict")
endif()
