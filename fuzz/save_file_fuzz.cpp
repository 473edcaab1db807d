// Feeds arbitrary bytes to the saved-file reader: the codec, then the record
// parser. Beyond "no crash, no leak", a file that reads back must survive a
// write-read cycle unchanged, since the game rewrites what it loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/SaveFile.h"
#include "data/SavedDatas.h"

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
