#pragma once

#include "game/ballgenerator.h"
#include "common/programfolder.h"

#include <QDate>
#include <QUrl>
#include <functional>

namespace zq {

class Dialogs;
class SoundOutput;
class Pause;

// What the main window needs from the world outside it. main() passes the real
// ones; tests pass recording fakes, a temporary program folder, a fixed date
// and a fixed draw seed.
struct Seams
{
    Dialogs *dialogs = nullptr;
    SoundOutput *sound = nullptr;
    Pause *pause = nullptr;
    ExecutablePath executablePath;
    UserFolder userFolder; // where the data goes when the program folder is read-only
    std::function<SeedWords()> drawSeed; // seeds each game's draw at "Nuevo"
    std::function<QDate()> today;
    std::function<void(const QUrl &)> openUrl; // hands an address to the browser
};

} // namespace zq
