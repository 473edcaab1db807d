#pragma once
// The one rule that turns what the player typed into the name the game shows
// and saves. Used by the menu's player card and by the settings popup, both
// while typing and when the edit ends.
//
// The rule, in order:
//   1. Bytes that are not well-formed UTF-8 (stray continuation bytes, overlong
//      forms, encoded surrogates, values past U+10FFFF, cut sequences) are
//      dropped, and so is U+FFFD, which decoders (the text field among them)
//      put in the place of such bytes.
//   2. Control characters are removed: C0 (tab and line ends included), DEL,
//      C1, and the line and paragraph separators. Everything else stays: any
//      script's letters, digits, punctuation (quote and backslash too), emoji
//      with their joiners and variation selectors.
//   3. White space around the name is trimmed (Unicode White_Space). While
//      typing (Editing::InProgress) only the leading side is trimmed, so the
//      space before the next word survives.
//   4. Upper case by ICU in the root locale, full case mapping ("straße"
//      becomes "STRASSE").
//   5. Cut to `maxCharacters` user-perceived characters (grapheme clusters), so
//      an emoji sequence or a flag pair is kept whole or dropped whole; white
//      space left at the cut is trimmed as in step 3. A limit below 1 means no
//      cut.
// A result with no visible character (empty, spaces, or only joiners and other
// default-ignorable marks) is the empty string: "no name".
//
// Pure function, no state; callable from any thread.
#include <string>
#include <string_view>

namespace Vantor {

class PlayerName {
  public:
    enum class Editing { Finished, InProgress };

    static constexpr int kDefaultMaxCharacters = 12;

    // The cleaned, upper-case, capped name (valid UTF-8), or "" for no name.
    static std::string Clean(std::string_view typed, int maxCharacters, Editing editing = Editing::Finished);
    // Grapheme clusters (user-perceived characters) of `utf8`, not counting
    // what step 1 and 2 remove.
    static int CharacterCount(std::string_view utf8);
};

}  // namespace Vantor
