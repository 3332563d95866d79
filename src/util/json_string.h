// appendJsonString: any bytes written as a JSON string that gives those bytes back.
#pragma once

#include <string>
#include <string_view>

namespace fdpreserve {

// Appends `bytes` to `out` as a JSON string, quotes included. `"` and `\` are escaped, control
// bytes and DEL become \b \t \n \f \r or \u00XX, valid UTF-8 is kept as it is, and each byte of a
// sequence that is not valid UTF-8 becomes the lone surrogate \udcXX. That is Python's
// surrogateescape convention: json.loads, then .encode("utf-8", "surrogateescape"), gives the
// exact bytes back, NUL bytes and the empty string included.
void appendJsonString(std::string& out, std::string_view bytes);

}  // namespace fdpreserve
