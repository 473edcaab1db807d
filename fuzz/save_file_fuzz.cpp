// Feeds arbitrary bytes to the saved-file reader: the codec, then the record
// parser. Beyond "no crash, no leak", a file that reads back must survive a
// write-read cycle unchanged, since the game rewrites what it loaded.
//
// The file wraps its JSON text in a binary envelope with a length prefix, so a
// plain byte mutation of a good file nearly always breaks the envelope and
// never reaches the parser. The custom mutator below therefore mutates the
// inner text of a file that decodes and wraps it again (three times in four),
// and mutates the raw bytes otherwise, so both the codec and the parser are
// explored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "data/SaveFile.h"
#include "data/SavedDatas.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Vantor::SaveFile::DecodeResult decoded = Vantor::SaveFile::Decode(bytes);
    if (!decoded || seed % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);

    // The envelope takes at most 1 + 16 + 1 + 4 + 5 + 1 bytes around the text.
    constexpr std::size_t kEnvelope = 28;
    if (maxSize <= kEnvelope) return LLVMFuzzerMutate(data, size, maxSize);
    std::string text = decoded.text;
    const std::size_t textSize = text.size();
    text.resize(maxSize - kEnvelope);
    if (textSize > text.size()) return LLVMFuzzerMutate(data, size, maxSize);
    text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), textSize, text.size()));
    const std::string encoded = Vantor::SaveFile::Encode(text);
    if (encoded.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, encoded.data(), encoded.size());
    return encoded.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Vantor::SaveFile::DecodeResult decoded = Vantor::SaveFile::Decode(bytes);
    if (!decoded) return 0;
    const Vantor::SavedDatasReadResult parsed = Vantor::SavedDatas::FromJson(decoded.text);
    if (!parsed) return 0;

    const Vantor::SaveFile::DecodeResult again =
        Vantor::SaveFile::Decode(Vantor::SaveFile::Encode(parsed.record.ToJson()));
    if (!again) std::abort();
    const Vantor::SavedDatasReadResult reparsed = Vantor::SavedDatas::FromJson(again.text);
    if (!reparsed || !(reparsed.record == parsed.record)) std::abort();
    return 0;
}
