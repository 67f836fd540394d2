/*
 * Fills the Seams with the real dialogs, sound, pause, clock, draw seed and browser.
 */
#include "app/realseams.h"
#include "announcer/announcer.h"
#include "announcer/soundoutput.h"
#include "app/tf_cartones.h"

#include <QDesktopServices>

namespace zq {

RealSeams::RealSeams()
    : m_sound(std::make_unique<QtSoundOutput>())
    , m_pause(std::make_unique<EventLoopPause>())
{
}

// Defined here, where the classes behind the unique_ptr members are complete, as deleting them
// requires.
RealSeams::~RealSeams() = default;

Seams RealSeams::seams()
{
    Seams s;
    // The three pointers are borrowed: this object must outlive every user of the returned seams.
    s.dialogs = &m_dialogs;
    s.sound = m_sound.get();
    s.pause = m_pause.get();
    s.executablePath = RunningExecutable();
    s.userFolder = UsersDataFolder();
    s.drawSeed = EntropySeed;
    s.today = [] { return QDate::currentDate(); };
    s.now = [] { return QDateTime::currentDateTime(); };
    s.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    s.cardGeneratorUrl = QStringLiteral(ZQ_CARD_GENERATOR_URL);
    s.showCards = [](Tf_cartones &window) { window.exec(); };
    return s;
}

} // namespace zq
