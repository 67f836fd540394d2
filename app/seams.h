#pragma once

#include "game/ballgenerator.h"
#include "common/programfolder.h"

#include <QDate>
#include <QDateTime>
#include <QUrl>
#include <functional>

namespace zq {

class Dialogs;
class SoundOutput;
class Pause;
class Tf_cartones;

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
    std::function<QDateTime()> now; // the local date and time, written with each claim
    std::function<void(const QUrl &)> openUrl; // hands an address to the browser
    // The card-generator page "Generar" opens; empty when the program makes
    // the hall's cards itself and "Generar" opens the "Cartones" window.
    QString cardGeneratorUrl;
    // Runs the "Cartones" window until the operator closes it.
    std::function<void(Tf_cartones &)> showCards;
};

} // namespace zq
