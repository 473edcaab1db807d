#include "base/PlayerName.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Vantor {
namespace {

// Typed text past this many bytes is never looked at: a name is a few dozen
// bytes, and ICU indexes text with 32-bit integers.
constexpr std::size_t kMaxInputBytes = std::size_t{1} << 20;

bool IsControl(UChar32 c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool IsSpace(UChar32 c) {
    return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) != 0;
}

// Nothing shows for it on its own: white space, joiners, variation selectors...
bool IsInvisible(UChar32 c) {
    return IsSpace(c) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
}

// The well-formed code points of `bytes` that are not control characters.
std::u32string DecodeKept(std::string_view bytes) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(std::min(bytes.size(), kMaxInputBytes));
    std::u32string kept;
    kept.reserve(static_cast<std::size_t>(length));
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        // A malformed sequence, the replacement character a decoder put in the
        // place of one (the text field does), or a control character.
        if (c < 0 || c == 0xFFFD || IsControl(c)) continue;
        kept.push_back(static_cast<char32_t>(c));
    }
    return kept;
}

void TrimLeading(std::u32string& text) {
    const auto first =
        std::find_if(text.begin(), text.end(), [](char32_t c) { return !IsSpace(static_cast<UChar32>(c)); });
    text.erase(text.begin(), first);
}

void TrimTrailing(icu::UnicodeString& text) {
    while (!text.isEmpty()) {
        const std::int32_t last = text.moveIndex32(text.length(), -1);
        if (!IsSpace(text.char32At(last))) break;
        text.truncate(last);
    }
}

// Keeps the first `count` grapheme clusters of `text`.
void KeepCharacters(icu::UnicodeString& text, int count) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) {
        // No break rules: cut by code points, which still never splits one.
        std::int32_t end = 0;
        for (int n = 0; n < count && end < text.length(); ++n) end = text.moveIndex32(end, 1);
        text.truncate(end);
        return;
    }
    characters->setText(text);
    std::int32_t end = characters->first();
    for (int n = 0; n < count; ++n) {
        const std::int32_t next = characters->next();
        if (next == icu::BreakIterator::DONE) return;  // shorter than the cap
        end = next;
    }
    text.truncate(end);
}

bool HasVisibleCharacter(const icu::UnicodeString& text) {
    for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        if (!IsInvisible(text.char32At(i))) return true;
    return false;
}

}  // namespace

std::string PlayerName::Clean(std::string_view typed, int maxCharacters, Editing editing) {
    std::u32string kept = DecodeKept(typed);
    TrimLeading(kept);
    icu::UnicodeString text = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(kept.data()),
                                                            static_cast<std::int32_t>(kept.size()));
    text.toUpper(icu::Locale::getRoot());
    if (maxCharacters > 0) KeepCharacters(text, maxCharacters);
    if (editing == Editing::Finished) TrimTrailing(text);
    if (!HasVisibleCharacter(text)) return {};
    std::string out;
    text.toUTF8String(out);
    return out;
}

int PlayerName::CharacterCount(std::string_view utf8) {
    const std::u32string kept = DecodeKept(utf8);
    const icu::UnicodeString text = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(kept.data()), static_cast<std::int32_t>(kept.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) return text.countChar32();
    characters->setText(text);
    int count = 0;
    characters->first();
    while (characters->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

}  // namespace Vantor
