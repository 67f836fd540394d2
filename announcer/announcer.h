#pragma once

#include <QString>
#include <cstdint>

namespace zq {

// Plays one sound file in the background. A new sound cuts the one playing;
// a missing or unplayable file is silence. Never blocks, never reports.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    virtual void play(const QString &path) = 0;
    // Optional: load the sounds of a folder ahead of time so play() starts at once.
    virtual void preload(const QString &programFolder) { Q_UNUSED(programFolder); }
};

// The pause that follows some announcements. The real one keeps the window
// painting but handles no input until the time is up.
class Pause
{
public:
    virtual ~Pause() = default;
    virtual void wait(int milliseconds) = 0;
};

// Catalogue names of the event sounds, written as the catalogue writes them.
namespace sounds {
inline const char *const Comenzamos = "son\\comenzamos.wav";
inline const char *const HayLinea = "son\\hay_linea.wav";
inline const char *const ConfirmaLinea = "son\\confirma_linea.wav";
inline const char *const SigueZovev = "son\\sigue_zovev.wav";
inline const char *const NoGana = "son\\no_gana.wav";
inline const char *const HayZovev = "son\\hay_zovev.wav";
inline const char *const ConfirmaZovev = "son\\confirma_zovev.wav";
inline const char *const Finalizado = "son\\finalizado.wav";
} // namespace sounds

// "son\7.wav" for ball 7: no leading zero.
QString NumberSoundName(int ball);
// The 98 catalogue names: the eight event sounds and the 90 numbers.
QStringList SoundCatalogue();

// Speaks the game: every path is the program folder `ruta` followed by a catalogue name.
// The caller checks the voice box before each call; the announcer does not.
class Announcer
{
public:
    explicit Announcer(SoundOutput &output);

    void PlayAnnouncement(const QString &ruta, const QString &name);
    // Chooses the number sound of `nbola` into `wav` and plays it.
    void AnnounceNumber(const QString &ruta, std::uint8_t nbola, QString &wav);

private:
    SoundOutput &m_output;
};

} // namespace zq
