#include "app/SaveTool.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "data/SaveFile.h"
#include "data/SavedDatas.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"

namespace Vantor::App {
namespace {
std::filesystem::path SavePath() {
    return engine::Paths::PersistentDataPath() / SavedDatas::FILENAME;
}
}  // namespace

int ShowSave(std::ostream& out, std::ostream& err) {
    const auto path = SavePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        err << "No saved game at " << path.string() << "\n";
        return 1;
    }
    std::string bytes;
    if (auto read = engine::ReadWholeFile(path, bytes); !read) {
        err << "The saved game at " << path.string() << " cannot be read: " << read.error << "\n";
        return 3;
    }
    const auto decoded = SaveFile::Decode(bytes);
    if (!decoded) {
        err << "The saved game at " << path.string() << " is damaged: " << decoded.error << "\n";
        return 3;
    }
    if (const auto record = SavedDatas::FromJson(decoded.text); !record) {
        err << "The saved game at " << path.string() << " holds an invalid record: " << record.error << "\n";
        return 3;
    }
    out << decoded.text << "\n";
    return 0;
}

int ResetSave(std::ostream& out, std::ostream& err) {
    const auto path = SavePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        out << "No saved game at " << path.string() << "\n";
        return 0;
    }
    std::filesystem::remove_all(path, ec);  // a directory squatting the name goes too
    if (ec) {
        err << "Cannot delete " << path.string() << ": " << ec.message() << "\n";
        return 1;
    }
    out << "Deleted " << path.string() << "\n";
    return 0;
}

}  // namespace Vantor::App
