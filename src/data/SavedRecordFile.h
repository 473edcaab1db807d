#pragma once
// Reads the saved record at a path for the tools that only look at it (the
// save command, the autoplay summary): the bytes, their decoding and the
// record's parse, with the stage that failed. Nothing is moved, repaired or
// written; the game's own load (GameDatas) keeps its repair and move-aside rules.
#include <filesystem>
#include <string>

#include "data/SavedDatas.h"

namespace Vantor {

struct SavedRecordRead {
    enum class Failure { None, Missing, Unreadable, Damaged, Invalid };
    Failure failure = Failure::None;
    std::string error;  // the cause when it failed
    std::string text;   // the record's JSON text once decoded
    SavedDatas record;  // the parsed record when nothing failed
    explicit operator bool() const { return failure == Failure::None; }
};

SavedRecordRead ReadSavedRecord(const std::filesystem::path& path);

}  // namespace Vantor
