#pragma once
// The saved-game file codec.
//
// The file is a tiny binary-serialization stream holding one string record:
//   0x00                 record type: stream header
//   int32 LE 1, -1, 1, 0 root id, header id, major and minor version
//   0x06                 record type: string object
//   int32 LE 1           object id
//   varint n             byte length of the text: 7 bits per byte, low group
//                        first, high bit set on every byte but the last (1-5 bytes)
//   n bytes              the text, UTF-8 (the record as JSON)
//   0x0B                 record type: end of stream
//
// The file is hostile input: Decode checks every byte and never reads past the
// buffer. Pure functions, no state; callable from anywhere.
#include <string>
#include <string_view>

namespace Vantor::SaveFile {

// The outcome of Decode: the text when ok, else a short cause.
struct DecodeResult {
    bool ok = false;
    std::string text;
    std::string error;
    explicit operator bool() const { return ok; }
};

// Wraps the text in the file layout. The text must be shorter than 2^31 bytes
// (a saved record is a few kilobytes); it is written as given, unchecked.
[[nodiscard]] std::string Encode(std::string_view text);

// Unwraps a whole file. Rejects any header byte or value other than the
// layout's, a length prefix longer than 5 bytes or above INT32_MAX, a text
// running past the end, a missing end record, bytes after it, and text that is
// not well-formed UTF-8 (overlong forms, surrogates and values above U+10FFFF
// included). A length prefix with redundant high groups (e.g. 0x80 0x00) is
// accepted, as any reader of the format does.
[[nodiscard]] DecodeResult Decode(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

}  // namespace Vantor::SaveFile
