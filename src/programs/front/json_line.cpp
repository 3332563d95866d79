// JsonLineBuf: each write filtered into a small buffer, then passed on in one piece.
#include "programs/front/json_line.h"

#include <string>

#include "util/json_string.h"

namespace fdpreserve {

JsonLineBuf::int_type JsonLineBuf::overflow(int_type byte) {
    if (traits_type::eq_int_type(byte, traits_type::eof())) {
        // An end-of-file argument only asks for nothing to be written, so not_eof reports success
        // rather than failure.
        return traits_type::not_eof(byte);
    }
    const char one = traits_type::to_char_type(byte);
    // A single byte goes through xsputn so that it is filtered in the same way as a longer write.
    return xsputn(&one, 1) == 1 ? byte : traits_type::eof();
}

std::streamsize JsonLineBuf::xsputn(const char* bytes, std::streamsize count) {
    kept_.clear();
    // afterLineEnd_ outlives the call, so indentation split across two writes is still dropped.
    // For example, "{\n  \"a\": 1\n}" comes out as "{", then firstField_, then "\"a\": 1}".
    for (std::streamsize i = 0; i < count; ++i) {
        const char byte = bytes[i];
        if (byte == '\n') {
            afterLineEnd_ = true;
            continue;
        }
        if (afterLineEnd_ && byte == ' ') {
            continue;
        }
        afterLineEnd_ = false;
        kept_ += byte;
        // opened_ makes only the first brace of the report get firstField_; nested objects are
        // left as they are.
        if (byte == '{' && !opened_) {
            opened_ = true;
            kept_ += firstField_;
        }
    }
    const auto size = static_cast<std::streamsize>(kept_.size());
    // Success returns the caller's count, since the dropped bytes were consumed as well; a short
    // write of out_ returns 0.
    return out_->sputn(kept_.data(), size) == size ? count : 0;
}

void writeErrorRecord(std::ostream& out, std::string_view file, std::string_view kind,
                      std::string_view message) {
    std::string record = "{\"file\": ";
    appendJsonString(record, file);
    record += ", \"error\": {\"kind\": ";
    appendJsonString(record, kind);
    record += ", \"message\": ";
    appendJsonString(record, message);
    record += "}}\n";
    out << record;
}

void writeUnfinishedRecord(std::ostream& out, std::string_view file, std::string_view message,
                           const UnfinishedWork& done) {
    std::string record = "{\"file\": ";
    appendJsonString(record, file);
    record += ", \"error\": {\"kind\": \"time-limit\", \"message\": ";
    appendJsonString(record, message);
    record.append("}, \"done\": {\"warnings\": ").append(std::to_string(done.warnings));
    // The verdict is written only when lost is known, and a count of 0 means "preserved".
    if (done.lost) {
        record
            .append(*done.lost == 0 ? ", \"verdict\": \"preserved\""
                                    : ", \"verdict\": \"not preserved\"")
            .append(", \"lost\": ")
            .append(std::to_string(*done.lost));
    }
    record += "}}\n";
    out << record;
}

}  // namespace fdpreserve
