#pragma once

#include <QByteArray>
#include <QtEndian>

// Builds WAV files byte by byte, so a test can say exactly which header field
// or chunk is wrong.
namespace wavebytes {

inline QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray Chunk(const char *id, const QByteArray &body)
{
    QByteArray c = QByteArray(id, 4) + Le32(quint32(body.size())) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

inline QByteArray FmtBody(quint16 format, quint16 channels, quint32 rate, quint16 bits)
{
    const quint16 align = quint16(channels * bits / 8);
    return Le16(format) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

// The 40-byte header of the extensible layout carrying `format` as its sub-format.
inline QByteArray ExtensibleBody(quint16 format, quint16 channels, quint32 rate, quint16 bits,
                                 bool standardTail = true)
{
    static const char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, char(0x80),
                                  0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};
    QByteArray guidTail(tail, 14);
    if (!standardTail)
        guidTail[5] = 0x11;
    return FmtBody(0xFFFE, channels, rate, bits) + Le16(22) + Le16(bits) + Le32(0) + Le16(format)
        + guidTail;
}

inline QByteArray Riff(const QByteArray &chunks)
{
    return QByteArray("RIFF") + Le32(quint32(4 + chunks.size())) + QByteArray("WAVE") + chunks;
}

inline QByteArray Pcm16Mono(const QByteArray &samples, quint32 rate = 22050)
{
    return Riff(Chunk("fmt ", FmtBody(1, 1, rate, 16)) + Chunk("data", samples));
}

} // namespace wavebytes
