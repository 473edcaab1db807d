#pragma once
// The "save" commands of the program: read or delete the saved game file in
// the persistent data folder (engine::Paths). Read-only apart from reset; a
// damaged file is reported and left where it is.
#include <ostream>

namespace Vantor::App {

// Prints the saved record as its JSON text on one line. Exit codes: 0 shown,
// 1 no saved game, 3 the file is damaged (the cause goes to `err`).
int ShowSave(std::ostream& out, std::ostream& err);
// Deletes the saved record (the next start begins a new one). 0 when the file
// is gone afterwards, 1 when it could not be deleted.
int ResetSave(std::ostream& out, std::ostream& err);

}  // namespace Vantor::App
