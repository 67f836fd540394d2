#pragma once

#include <QtGlobal>

namespace zq {

// How a clip's samples are laid out: their rate, their channels and the form
// of each sample, as the sound server is told when a stream opens.
class AudioFormat
{
public:
    enum SampleFormat : quint8 { Unknown, UInt8, Int16, Int32, Float };

    int sampleRate() const { return m_rate; }
    void setSampleRate(int rate) { m_rate = rate; }
    int channelCount() const { return m_channels; }
    void setChannelCount(int channels) { m_channels = channels; }
    SampleFormat sampleFormat() const { return m_format; }
    void setSampleFormat(SampleFormat format) { m_format = format; }

    bool isValid() const { return m_rate > 0 && m_channels > 0 && m_format != Unknown; }
    int bytesPerSample() const
    {
        switch (m_format) {
        case UInt8: return 1;
        case Int16: return 2;
        case Int32:
        case Float: return 4;
        case Unknown: break;
        }
        return 0;
    }
    int bytesPerFrame() const { return bytesPerSample() * m_channels; }
    // The time the whole frames in `bytes` last, in microseconds.
    qint64 durationForBytes(qint64 bytes) const
    {
        if (!isValid())
            return 0;
        return bytes / bytesPerFrame() * 1000000 / m_rate;
    }

    friend bool operator==(const AudioFormat &a, const AudioFormat &b)
    {
        return a.m_rate == b.m_rate && a.m_channels == b.m_channels && a.m_format == b.m_format;
    }
    friend bool operator!=(const AudioFormat &a, const AudioFormat &b) { return !(a == b); }

private:
    int m_rate = 0;
    int m_channels = 0;
    SampleFormat m_format = Unknown;
};

} // namespace zq
