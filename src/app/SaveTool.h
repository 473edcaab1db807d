#pragma once
// The "save" commands of the program: read or delete the saved game file in
// the persistent data folder (engine::Paths). Neither creates anything: not
// the data folder, not the lock file. `show` reads without the data folder's
// lock (a running game may hold it); `reset` refuses while a game holds it. A
// damaged file is reported and left where it is.
#include <ostream>

namespace Vantor::App {

// Prints the saved record as its JSON text on one line. Exit codes: 0 shown,
// 1 no saved game (nor a data folder), 3 the file cannot be read or is
// damaged (the cause goes to `err`).
int ShowSave(std::ostream& out, std::ostream& err);
// Deletes the saved record (the next start begins a new one). 0 when the file
// is gone afterwards (or there was nothing to reset), 1 when it could not be
// deleted or a running game holds the data folder.
int ResetSave(std::ostream& out, std::ostream& err);

}  // namespace Vantor::App
