/*
 * Wraps a text in a small record layout and unwraps it again. Encode appends the fixed header, the
 * string record and the end byte through the Append helpers. Decode walks the same sequence with a
 * Reader, whose position only moves forward through borrowed bytes, and leaves with a cause at the
 * first mismatch. The text is copied out only after the layout and its UTF-8 form have been
 * checked, so a failed result carries no text.
 */
#include "data/SaveFile.h"

#include <array>
#include <cstdint>
#include <limits>

namespace Vantor::SaveFile {
namespace {

constexpr unsigned char kHeaderRecord = 0x00;
constexpr unsigned char kStringRecord = 0x06;
constexpr unsigned char kEndRecord = 0x0B;
constexpr std::array<std::int32_t, 4> kHeaderValues{1, -1, 1, 0};  // root id, header id, major, minor
constexpr std::int32_t kStringObjectId = 1;
constexpr int kMaxLengthBytes = 5;

// Going through uint32_t makes the shifts work on plain bits: -1 is written as FF FF FF FF and 1
// as 01 00 00 00, whatever the machine's byte order.
void AppendInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

// 300 becomes AC 02: the low seven bits, 2C, get the high bit, then 300 >> 7 leaves 2. Zero skips
// the loop and still takes one byte.
void AppendLength(std::string& out, std::uint32_t length) {
    while (length >= 0x80u) {
        out.push_back(static_cast<char>((length & 0x7Fu) | 0x80u));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
}

// Sequential reader over the file bytes; every read checks the remaining size.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t remaining() const { return m_bytes.size() - m_pos; }

    bool ReadByte(unsigned char& out) {
        if (remaining() < 1) return false;
        out = static_cast<unsigned char>(m_bytes[m_pos++]);
        return true;
    }

    bool ReadInt32(std::int32_t& out) {
        // Tested before the first byte is taken, so a failed read leaves both the position and out
        // untouched.
        if (remaining() < 4) return false;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_pos++])) << (8 * i);
        out = static_cast<std::int32_t>(bits);
        return true;
    }

    // The caller must have checked count against remaining(): a larger count would push m_pos past
    // the end and make remaining() wrap. The view points into the caller's buffer.
    std::string_view Take(std::size_t count) {
        std::string_view part = m_bytes.substr(m_pos, count);
        m_pos += count;
        return part;
    }

  private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

DecodeResult Fail(std::string cause) {
    return {false, {}, std::move(cause)};
}

// Reads the 7-bit length prefix; empty string on success, else the cause.
std::string ReadLength(Reader& reader, std::uint32_t& length) {
    // Five groups of 7 bits make 35, more than 32, so the sum is gathered in 64 bits and the range
    // tested on the whole value: FF FF FF FF 07 gives 2^31 - 1 and passes, FF FF FF FF 08 gives
    // 2^31 and is refused.
    std::uint64_t value = 0;
    for (int i = 0; i < kMaxLengthBytes; ++i) {
        unsigned char byte = 0;
        if (!reader.ReadByte(byte)) return "file ends inside the text length";
        value |= static_cast<std::uint64_t>(byte & 0x7Fu) << (7 * i);
        if ((byte & 0x80u) == 0) {
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return "text length is out of range";
            length = static_cast<std::uint32_t>(value);
            return {};
        }
    }
    return "text length prefix is longer than 5 bytes";
}

}  // namespace

std::string Encode(std::string_view text) {
    std::string out;
    // 28 is the most the layout adds: 17 bytes of header, 5 before the length, up to 5 of length
    // and 1 end byte.
    out.reserve(text.size() + 28);
    out.push_back(static_cast<char>(kHeaderRecord));
    for (std::int32_t value : kHeaderValues) AppendInt32(out, value);
    out.push_back(static_cast<char>(kStringRecord));
    AppendInt32(out, kStringObjectId);
    AppendLength(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
    out.push_back(static_cast<char>(kEndRecord));
    return out;
}

DecodeResult Decode(std::string_view bytes) {
    Reader reader(bytes);
    unsigned char record = 0;
    if (!reader.ReadByte(record)) return Fail("file is empty");
    if (record != kHeaderRecord) return Fail("first record is not a stream header");
    for (std::int32_t expected : kHeaderValues) {
        std::int32_t value = 0;
        if (!reader.ReadInt32(value)) return Fail("file ends inside the stream header");
        if (value != expected) return Fail("stream header holds unexpected values");
    }
    if (!reader.ReadByte(record)) return Fail("file ends after the stream header");
    if (record != kStringRecord) return Fail("second record is not a string");
    std::int32_t objectId = 0;
    if (!reader.ReadInt32(objectId)) return Fail("file ends inside the string record");
    if (objectId != kStringObjectId) return Fail("string record has an unexpected object id");

    std::uint32_t length = 0;
    if (std::string cause = ReadLength(reader, length); !cause.empty()) return Fail(std::move(cause));
    // Has to come before Take, which relies on the caller for this bound.
    if (length > reader.remaining()) return Fail("text runs past the end of the file");
    std::string_view text = reader.Take(length);

    if (!reader.ReadByte(record)) return Fail("file ends before the end record");
    if (record != kEndRecord) return Fail("text is not followed by the end record");
    if (reader.remaining() != 0) return Fail("bytes follow the end record");
    if (!IsValidUtf8(text)) return Fail("text is not valid UTF-8");
    return {true, std::string(text), {}};
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte, which
        // rules out overlong forms, surrogates and values above U+10FFFF.
        std::size_t count = 0;
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 could only start overlong forms of ASCII; they and stray continuation bytes
        // fall through to the last branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // Keeps the reads at i + 1 to i + count - 1 inside the buffer when the text ends in
        // mid-sequence.
        if (size - i < count) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k < count; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += count;
    }
    return true;
}

}  // namespace Vantor::SaveFile
