#pragma once

#include <QString>
#include <functional>

// The program works from the folder of its own executable, never from the
// working directory. These helpers compute that folder and build file paths
// inside it.

namespace zq {

// Everything up to and including the last "\", "/" or ":" of the executable's
// full path. The trailing separator is kept, so names are appended as they are.
QString ProgramFolder(const QString &executablePath);

// The places in the program folder (and in the working folder laid out like
// it), relative to it. Paths are written with "/", as Qt takes them everywhere.
namespace place {
inline constexpr char Store[] = "db/zovev.db";    // the store
inline constexpr char StoreFolder[] = "db";
inline constexpr char Copies[] = "db/copias/";    // the store's daily copies
inline constexpr char Theme[] = "img/zovev.svg";  // the artwork
inline constexpr char Pictures[] = "img";
inline constexpr char Sounds[] = "son";
inline constexpr char Actas[] = "actas/";          // the sessions' actas, made when each closes
} // namespace place

// The folder followed by a name inside it. The names of the sound catalogue
// are written with a backslash ("son\7.wav"), as the catalogue and the game
// keep them; each backslash becomes "/" here, the one place where a name
// becomes a path.
QString InFolder(const QString &folder, const QString &name);

// Where the running executable lives; tests replace it with a temporary folder.
using ExecutablePath = std::function<QString()>;
ExecutablePath RunningExecutable();

// The hall's data (the store, its daily copies and the sounds) lives in the
// program folder. Only the program installed by the Debian package, which
// ships its store read-only as the empty store to start from, keeps it
// instead in a folder of the user's own, laid out from the program folder:
// the package says so with a mark file beside the program. A hall's own
// folder whose store may not be written is told as such, never left for
// another folder, where the evening's games would be apart from the others.

// The name of the package's mark file in the program folder.
inline constexpr char PackageMarkName[] = "zovev-quelva.package";

// True when the program folder is the package's: its mark file is there.
bool InstalledByPackage(const QString &programFolder);

// True when the store "db/zovev.db" of `folder` may be written: its folder
// can be written by this user, and the store, when present, too and is not
// marked read-only.
bool StoreWritableIn(const QString &folder);

// The folder the program reads and writes its data in, with its trailing
// separator: the user's folder (when one is known) for the package's program
// folder whose store may not be written, the program folder in every other case.
QString WorkingFolder(const QString &programFolder, const QString &userFolder);

// Fills the user's folder from the program folder: the store only when it
// has none, the pictures when missing or different, the sounds only when
// missing or empty, so a hall's own recordings are kept. Returns what went
// wrong, empty on success.
QString LayOutUserFolder(const QString &programFolder, const QString &userFolder);

// The user's folder for the program's data, ~/.local/share/zovev-quelva/
// (XDG_DATA_HOME is followed); tests give a temporary folder instead.
using UserFolder = std::function<QString()>;
UserFolder UsersDataFolder();

} // namespace zq
