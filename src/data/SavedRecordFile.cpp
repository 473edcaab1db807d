/*
 * Runs three steps in a row, reading the file, decoding its bytes and parsing the JSON, and stops
 * at the first that fails with the matching Failure value and that step's error.
 */
#include "data/SavedRecordFile.h"

#include "data/SaveFile.h"
#include "engine/platform/FileIO.h"

namespace Vantor {

SavedRecordRead ReadSavedRecord(const std::filesystem::path& path) {
    SavedRecordRead result;
    std::string bytes;
    if (engine::FileResult read = engine::ReadWholeFile(path, bytes); !read) {
        result.failure =
            read.missing ? SavedRecordRead::Failure::Missing : SavedRecordRead::Failure::Unreadable;
        result.error = read.error;
        return result;
    }
    SaveFile::DecodeResult decoded = SaveFile::Decode(bytes);
    if (!decoded) {
        result.failure = SavedRecordRead::Failure::Damaged;
        result.error = decoded.error;
        return result;
    }
    // Stored before the parse, so the JSON text is still there when the result is Invalid; record
    // then keeps its defaults.
    result.text = std::move(decoded.text);
    SavedDatasReadResult parsed = SavedDatas::FromJson(result.text);
    if (!parsed) {
        result.failure = SavedRecordRead::Failure::Invalid;
        result.error = parsed.error;
        return result;
    }
    result.record = std::move(parsed.record);
    return result;
}

}  // namespace Vantor
