#pragma once

#include "announcer/audioformat.h"
#include <QByteArray>
#include <QString>

namespace zq {

// The samples of one WAV file, laid out so that an audio sink plays them as they are.
struct WaveClip
{
    AudioFormat format;
    QByteArray samples;

    bool isPlayable() const { return format.isValid() && !samples.isEmpty(); }
};

// Reads RIFF/WAVE files holding integer PCM of 8, 16, 24 or 32 bits or IEEE
// float of 32 or 64 bits, plain or in the extensible layout, with 1 to 8
// channels. 24-bit samples are widened to 32 bits and 64-bit floats narrowed
// to 32 bits, the nearest forms an audio sink takes. Anything else (another
// codec, a damaged header, no samples) gives a clip that is not playable: the
// caller stays silent rather than reporting, as a missing recording must not
// disturb a game.
WaveClip DecodeWave(const QByteArray &bytes);
WaveClip ReadWaveFile(const QString &path);

} // namespace zq
