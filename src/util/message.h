// Messages to the user: one line on standard error, with the bytes of a path made harmless.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace fdpreserve {

// `text` as it can stand inside a one-line message on a terminal: printable ASCII and the UTF-8
// of printable characters stay as they are; every other byte (C0 and C1 controls, DEL, raw or
// encoded, and every byte that is not part of valid UTF-8) is shown as \xHH, so a name can never
// move the cursor, change colours or end the line.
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
