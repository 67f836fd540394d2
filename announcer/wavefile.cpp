/*
 * Turns the bytes of a WAV file into a WaveClip in the byte order of the machine. DecodeWave walks
 * the chunks until it has both the format and the data, ReadHeader takes the fields out of the
 * format chunk, and Convert copies the whole frames and sets the sample format that goes with
 * them. Each failure returns a default WaveClip, whose isPlayable() is false. Nothing is shared
 * between calls, so the reader threads of QtSoundOutput can decode several files at once.
 */
#include "announcer/wavefile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace zq {

namespace {

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;
constexpr int MaxChannels = 8;
constexpr int MaxSampleRate = 768000;

// Bytes 2..15 of the sub-format identifier that every extensible header shares;
// bytes 0..1 carry the plain format code.
constexpr unsigned char ExtensibleTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

quint16 Le16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 Le32(const char *p) { return qFromLittleEndian<quint32>(p); }

struct Header
{
    quint16 format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

bool ReadHeader(const char *chunk, qint64 size, Header &header)
{
    if (size < 16)
        return false;
    header.format = Le16(chunk);
    header.channels = Le16(chunk + 2);
    // Capped one above the limit before the cast: a rate of 4294967295 becomes 768001, which
    // DecodeWave refuses, instead of a negative int.
    header.sampleRate = int(qMin<quint32>(Le32(chunk + 4), quint32(MaxSampleRate) + 1));
    header.bits = Le16(chunk + 14);
    if (header.format == FormatExtensible) {
        // The tail ends at byte 40 (26 + 14), so the size is tested before memcmp reads that far.
        if (size < 40 || std::memcmp(chunk + 26, ExtensibleTail, sizeof ExtensibleTail) != 0)
            return false;
        header.format = Le16(chunk + 24);
    }
    return true;
}

QByteArray Convert(const Header &header, const char *data, qint64 frames, AudioFormat &format)
{
    const qint64 count = frames * header.channels;
    QByteArray out;
    if (header.format == FormatPcm && header.bits == 8) {
        format.setSampleFormat(AudioFormat::UInt8);
        // A deep copy, as in the other branches: the clip outlives the file's bytes. WAV keeps
        // 8-bit samples unsigned, so they need no change.
        out = QByteArray(data, count);
    } else if (header.format == FormatPcm && header.bits == 16) {
        format.setSampleFormat(AudioFormat::Int16);
        out.resize(count * 2);
        qFromLittleEndian<qint16>(data, count, out.data());
    } else if (header.format == FormatPcm && header.bits == 24) {
        format.setSampleFormat(AudioFormat::Int32);
        out.resize(count * 4);
        auto *dst = reinterpret_cast<qint32 *>(out.data());
        const auto *src = reinterpret_cast<const uchar *>(data);
        // The three bytes fill the top of the word, which puts the sign bit in its place and keeps
        // the loudness: bytes 00 00 80 become 0x80000000, the lowest value in both widths. The low
        // byte stays zero.
        for (qint64 i = 0; i < count; ++i, src += 3)
            dst[i] = qint32(quint32(src[0]) << 8 | quint32(src[1]) << 16 | quint32(src[2]) << 24);
    } else if (header.format == FormatPcm && header.bits == 32) {
        format.setSampleFormat(AudioFormat::Int32);
        out.resize(count * 4);
        qFromLittleEndian<qint32>(data, count, out.data());
    } else if (header.format == FormatFloat && header.bits == 32) {
        format.setSampleFormat(AudioFormat::Float);
        out.resize(count * 4);
        // Moved as plain 32-bit patterns, since only the byte order may differ.
        qFromLittleEndian<quint32>(data, count, out.data());
    } else if (header.format == FormatFloat && header.bits == 64) {
        format.setSampleFormat(AudioFormat::Float);
        out.resize(count * 4);
        auto *dst = reinterpret_cast<float *>(out.data());
        for (qint64 i = 0; i < count; ++i) {
            const quint64 raw = qFromLittleEndian<quint64>(data + i * 8);
            double value;
            std::memcpy(&value, &raw, sizeof value);
            dst[i] = float(value);
        }
    }
    // Still empty for a pair of format and bits that no branch takes, such as a 16-bit float;
    // DecodeWave then gives up the clip.
    return out;
}

} // namespace

WaveClip DecodeWave(const QByteArray &bytes)
{
    const char *file = bytes.constData();
    const qint64 size = bytes.size();
    if (size < 12 || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0)
        return {};

    // The sizes in the RIFF header are often wrong in files cut short or written
    // by streaming recorders, so the chunks are walked against the real length
    // and a data chunk that claims more than is there keeps what is there.
    Header header;
    bool haveHeader = false;
    const char *data = nullptr;
    qint64 dataSize = 0;
    qint64 pos = 12;
    // Ends once both chunks are found, in whichever order they come; a repeated chunk does not
    // replace the first.
    while (pos + 8 <= size && !(haveHeader && data)) {
        const char *id = file + pos;
        const qint64 declared = Le32(file + pos + 4);
        const qint64 body = pos + 8;
        const qint64 available = qMin(declared, size - body);
        if (std::memcmp(id, "fmt ", 4) == 0 && !haveHeader) {
            if (!ReadHeader(file + body, available, header))
                return {};
            haveHeader = true;
        } else if (std::memcmp(id, "data", 4) == 0 && !data) {
            data = file + body;
            dataSize = available;
        }
        // Chunks start at even offsets: one at 12 declaring 5 bytes has its body at 20 and is
        // followed by the next at 26. The declared size is used, not the available one, so a chunk
        // cut short leads past the end and stops the walk; 64 bits keep the sum from wrapping.
        pos = body + declared + (declared & 1);
    }
    if (!haveHeader || !data)
        return {};
    if (header.channels < 1 || header.channels > MaxChannels || header.sampleRate < 1
        || header.sampleRate > MaxSampleRate || header.bits % 8 != 0)
        return {};

    const qint64 frameBytes = qint64(header.channels) * (header.bits / 8);
    // Zero bits pass the test above, hence the guard on the division. A partial last frame is
    // dropped: 1003 bytes of 16-bit stereo give 250 frames.
    const qint64 frames = frameBytes > 0 ? dataSize / frameBytes : 0;
    if (frames == 0)
        return {};

    WaveClip clip;
    clip.format.setSampleRate(header.sampleRate);
    clip.format.setChannelCount(header.channels);
    clip.samples = Convert(header, data, frames, clip.format);
    if (clip.samples.isEmpty())
        return {};
    return clip;
}

WaveClip ReadWaveFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DecodeWave(file.readAll());
}

} // namespace zq
