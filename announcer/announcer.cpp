/*
 * Builds the catalogue names of the sounds and passes them, joined to the program folder, to the
 * SoundOutput. Numbers take the same way out as the event sounds, and SoundCatalogue builds its
 * number names with the same function, so a sound preloaded from a folder is found again under the
 * same path.
 */
#include "announcer/announcer.h"
#include "common/programfolder.h"

#include <QStringList>

namespace zq {

QString NumberSoundName(int ball)
{
    // Plain decimal: the recordings are named "7.wav", never "07.wav".
    return QStringLiteral("son\\") + QString::number(ball) + QStringLiteral(".wav");
}

QStringList SoundCatalogue()
{
    QStringList names{
        QLatin1String(sounds::Comenzamos),    QLatin1String(sounds::HayLinea),
        QLatin1String(sounds::ConfirmaLinea), QLatin1String(sounds::SigueZovev),
        QLatin1String(sounds::NoGana),        QLatin1String(sounds::HayZovev),
        QLatin1String(sounds::ConfirmaZovev), QLatin1String(sounds::Finalizado),
    };
    names.reserve(names.size() + 90);
    for (int ball = 1; ball <= 90; ++ball)
        names << NumberSoundName(ball);
    return names;
}

Announcer::Announcer(SoundOutput &output)
    : m_output(output)
{
}

void Announcer::PlayAnnouncement(const QString &ruta, const QString &name)
{
    m_output.play(InFolder(ruta, name));
}

void Announcer::AnnounceNumber(const QString &ruta, std::uint8_t nbola, QString &wav)
{
    // Written before the sound starts, so the caller holds the name even when nothing can be
    // played.
    wav = NumberSoundName(nbola);
    PlayAnnouncement(ruta, wav);
}

} // namespace zq
