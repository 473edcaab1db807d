/*
 * Shows or deletes the saved record in the persistent data folder, turning each outcome into one
 * message and an exit code. Both commands work out the path in the same way and share no other
 * state.
 */
#include "app/SaveTool.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/GameRunner.h"
#include "data/SavedDatas.h"
#include "data/SavedRecordFile.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Paths.h"

namespace Vantor::App {

int ShowSave(std::ostream& out, std::ostream& err) {
    const auto path = engine::Paths::PersistentDataFolder() / SavedDatas::FILENAME;
    const SavedRecordRead read = ReadSavedRecord(path);
    using Failure = SavedRecordRead::Failure;
    switch (read.failure) {
        case Failure::None:
            out << read.text << "\n";
            return 0;
        case Failure::Missing:
            err << "No saved game at " << path.string() << "\n";
            return 1;
        case Failure::Unreadable:
            err << "The saved game at " << path.string() << " cannot be read: " << read.error << "\n";
            return 3;
        case Failure::Damaged:
            err << "The saved game at " << path.string() << " is damaged: " << read.error << "\n";
            return 3;
        case Failure::Invalid:
            err << "The saved game at " << path.string() << " holds an invalid record: " << read.error
                << "\n";
            return 3;
    }
    // Every case above returns, so this is reached only with a value that none of them names.
    return 3;
}

int ResetSave(std::ostream& out, std::ostream& err) {
    const auto folder = engine::Paths::PersistentDataFolder();
    const auto path = folder / SavedDatas::FILENAME;
    std::error_code ec;
    // A missing folder counts as success, as the record is already gone. This comes before the
    // lock is looked up inside the folder.
    if (!std::filesystem::is_directory(folder, ec)) {
        out << "No data folder at " << folder.string() << "; nothing to reset\n";
        return 0;
    }
    // symlink_status does not follow links, so a link with a missing target still counts as
    // present and is deleted.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        out << "No saved game at " << path.string() << "; nothing to reset\n";
        return 0;
    }
    // A running game would write its record back over the reset.
    if (long holder = 0; engine::FolderLock::IsHeld(folder / kDataFolderLockName, holder)) {
        // A holder of 0 means the lock is held but its process is not known.
        err << "Cannot reset: a running game (process "
            << (holder > 0 ? std::to_string(holder) : std::string("unknown")) << ") uses " << folder.string()
            << "; close it first\n";
        return 1;
    }
    std::filesystem::remove_all(path, ec);  // a directory squatting the name goes too
    // remove_all does not treat a missing path as an error, so a file that vanished since the
    // check above still ends in success.
    if (ec) {
        err << "Cannot delete " << path.string() << ": " << ec.message() << "\n";
        return 1;
    }
    out << "Deleted " << path.string() << "\n";
    return 0;
}

}  // namespace Vantor::App
