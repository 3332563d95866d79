// Messages to the user: one line on standard error, with the bytes of a path made harmless.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace fdpreserve {

// `text` as it can stand inside a one-line message on a terminal: printable ASCII other than the
// backslash, and the UTF-8 of visible characters, stay as they are; every other byte is shown as
// \xHH: the backslash (\x5c), C0 and C1 controls and DEL, raw or encoded, the UTF-8 of every
// character that isInvisibleCodePoint() names, and every byte that is not part of valid UTF-8.
// So a name can never move the cursor, change colours, end or reorder the line or hide itself,
// and two different texts are never shown alike: every backslash shown starts an escape.
std::string printable(std::string_view text);

// Writes "PROGRAM: WHAT 'PATH': REASON" and a line end to standard error, the reason being the
// operating system's text for `error` (an errno value).
void reportFileFailure(std::string_view program, std::string_view what, std::string_view path,
                       int error);

// Writes "PROGRAM: TEXT" and a line end to standard error.
void reportFailure(std::string_view program, std::string_view text);

// Writes "PROGRAM: out of memory while DOING" and a line end to standard error, without taking
// memory from the heap, which is what ran out.
void reportOutOfMemory(std::string_view program, std::string_view doing);

// Writes `text` to `stream` and flushes it; false when either failed.
bool writeToStream(std::FILE* stream, std::string_view text);

}  // namespace fdpreserve
