/*
 * Feeds the WAV decoder files built in memory and checks which of them play and with what format
 * and sample bytes. Data-driven tests cover layouts that must decode and ones that must be
 * refused, while another test cuts a good file at each possible length. The last test goes through
 * the disk, so that opening and reading a path is covered as well as decoding. Expected samples
 * are spelled out as little-endian bytes, since the decoder may widen or narrow what the file
 * holds.
 */
#include "wavebytes.h"
#include "announcer/wavefile.h"

#include <QtTest>

#include <cstring>

using namespace zq;
using namespace wavebytes;

namespace {

// Copies each value's bit pattern into an integer with memcpy, so that Le32 can fix the byte order
// without changing the number.
QByteArray Floats(std::initializer_list<float> values)
{
    QByteArray b;
    for (float v : values) {
        quint32 raw;
        std::memcpy(&raw, &v, 4);
        b += Le32(raw);
    }
    return b;
}

// Same approach as Floats with eight bytes per value; the swap is written out here because
// wavebytes has helpers for two and four bytes only.
QByteArray Doubles(std::initializer_list<double> values)
{
    QByteArray b;
    for (double v : values) {
        quint64 raw;
        std::memcpy(&raw, &v, 8);
        QByteArray eight(8, '\0');
        qToLittleEndian(raw, eight.data());
        b += eight;
    }
    return b;
}

// The cast to unsigned keeps the two's complement bits: -256 becomes the bytes 00 FF FF FF.
QByteArray Int32s(std::initializer_list<qint32> values)
{
    QByteArray b;
    for (qint32 v : values)
        b += Le32(quint32(v));
    return b;
}

// As signed samples these are 258, -2, 32767 and -32768: two different bytes to expose a swap, a
// negative value and both ends of the range.
const QByteArray Pcm16Samples = Le16(0x0102) + Le16(0xFFFE) + Le16(0x7FFF) + Le16(0x8000);

} // namespace

class TestWaveFile : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a whole file with the format and the exact sample bytes that decodes() must
    // get from it.
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        // QFETCH must name the same type as the column, so the enum travels as an int and is cast
        // in the rows and in the comparison.
        QTest::addColumn<int>("sampleFormat");
        QTest::addColumn<QByteArray>("samples");

        const QByteArray fmt16 = Chunk("fmt ", FmtBody(1, 1, 22050, 16));
        QTest::newRow("16-bit mono, as espeak-ng writes it")
            << Pcm16Mono(Pcm16Samples) << 22050 << 1 << int(AudioFormat::Int16) << Pcm16Samples;
        QTest::newRow("8-bit stereo")
            << Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 8)) + Chunk("data", QByteArray("\x80\x00\xff\x7f", 4)))
            << 8000 << 2 << int(AudioFormat::UInt8) << QByteArray("\x80\x00\xff\x7f", 4);
        // Three bytes move to the top of a 32-bit sample with a zero byte below: 01 02 03 is
        // 0x030201 and becomes 0x03020100, and FF FF FF is -1 and becomes -256.
        QTest::newRow("24-bit widened to 32")
            << Riff(Chunk("fmt ", FmtBody(1, 1, 48000, 24))
                    + Chunk("data", QByteArray("\x01\x02\x03\xff\xff\xff", 6)))
            << 48000 << 1 << int(AudioFormat::Int32) << Int32s({0x03020100, -256});
        QTest::newRow("32-bit integer")
            << Riff(Chunk("fmt ", FmtBody(1, 1, 44100, 32)) + Chunk("data", Int32s({-5, 1 << 30})))
            << 44100 << 1 << int(AudioFormat::Int32) << Int32s({-5, 1 << 30});
        QTest::newRow("32-bit float")
            << Riff(Chunk("fmt ", FmtBody(3, 2, 44100, 32)) + Chunk("data", Floats({0.5f, -0.25f})))
            << 44100 << 2 << int(AudioFormat::Float) << Floats({0.5f, -0.25f});
        // 0.5 and -1.0 are exact in both widths, so narrowing loses nothing and the bytes can be
        // compared for equality.
        QTest::newRow("64-bit float narrowed to 32")
            << Riff(Chunk("fmt ", FmtBody(3, 1, 44100, 64)) + Chunk("data", Doubles({0.5, -1.0})))
            << 44100 << 1 << int(AudioFormat::Float) << Floats({0.5f, -1.0f});
        QTest::newRow("extensible 16-bit")
            << Riff(Chunk("fmt ", ExtensibleBody(1, 1, 22050, 16)) + Chunk("data", Pcm16Samples))
            << 22050 << 1 << int(AudioFormat::Int16) << Pcm16Samples;
        // "abc" has size 3 but takes 4 bytes in the file; a reader that skips only 3 would look
        // for the next chunk id on the pad byte and miss the samples.
        QTest::newRow("odd-sized chunk with its pad byte before the samples")
            << Riff(fmt16 + Chunk("LIST", "abc") + Chunk("data", Pcm16Samples)) << 22050 << 1
            << int(AudioFormat::Int16) << Pcm16Samples;
        QTest::newRow("samples before the header")
            << Riff(Chunk("data", Pcm16Samples) + fmt16) << 22050 << 1 << int(AudioFormat::Int16)
            << Pcm16Samples;
        QTest::newRow("chunk after the samples is ignored")
            << Riff(fmt16 + Chunk("data", Pcm16Samples) + Chunk("LIST", "xxxx")) << 22050 << 1
            << int(AudioFormat::Int16) << Pcm16Samples;

        // A recording cut short: the data chunk claims 100 bytes, 9 are there;
        // the whole stereo frames present (two of 4 bytes) are kept.
        const QByteArray cut = Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16))) + "data" + Le32(100)
            + QByteArray("\x01\x00\x02\x00\x03\x00\x04\x00\x05", 9);
        // Of the 9 bytes, 9 / 4 gives two frames, so 8 are kept and the last is dropped. The RIFF
        // size counts only the header chunk here, so the samples also lie beyond the end it
        // states.
        QTest::newRow("cut short")
            << cut << 22050 << 2 << int(AudioFormat::Int16) << QByteArray("\x01\x00\x02\x00\x03\x00\x04\x00", 8);

        QByteArray wrongRiffSize = Pcm16Mono(Pcm16Samples);
        wrongRiffSize.replace(4, 4, Le32(0xFFFFFFFF));
        QTest::newRow("RIFF size left unset by a streaming recorder")
            << wrongRiffSize << 22050 << 1 << int(AudioFormat::Int16) << Pcm16Samples;
    }
    void decodes()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, sampleFormat);
        QFETCH(QByteArray, samples);

        const WaveClip clip = DecodeWave(file);
        QVERIFY(clip.isPlayable());
        QCOMPARE(clip.format.sampleRate(), rate);
        QCOMPARE(clip.format.channelCount(), channels);
        QCOMPARE(int(clip.format.sampleFormat()), sampleFormat);
        // Hex text makes a mismatch readable byte by byte in the failure message.
        QCOMPARE(clip.samples.toHex(' '), samples.toHex(' '));
    }

    // refuses() also tries every shorter prefix of these files, so a row belongs here only if no
    // beginning of it would play.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray data = Chunk("data", Pcm16Samples);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("this is not a sound, only text named .wav");
        QTest::newRow("header cut inside RIFF") << QByteArray("RIFF\x10\x00\x00", 7);
        QTest::newRow("another RIFF kind")
            << (QByteArray("RIFF") + Le32(4) + "AVI " + Chunk("fmt ", FmtBody(1, 1, 22050, 16)) + data);
        QTest::newRow("no header chunk") << Riff(data);
        QTest::newRow("no samples chunk") << Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16)));
        // The full body is 16 bytes; 14 leave out the bits per sample, and the chunk's own size
        // agrees with the cut.
        QTest::newRow("header chunk too short")
            << Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16).left(14)) + data);
        QTest::newRow("compressed (ADPCM)") << Riff(Chunk("fmt ", FmtBody(2, 1, 22050, 16)) + data);
        QTest::newRow("mu-law") << Riff(Chunk("fmt ", FmtBody(7, 1, 8000, 8)) + data);
        QTest::newRow("no channels") << Riff(Chunk("fmt ", FmtBody(1, 0, 22050, 16)) + data);
        // A frame is 18 bytes here, more than the 8 in the shared data chunk; 36 bytes give two
        // whole frames, so the channel count is what is left to refuse.
        QTest::newRow("nine channels") << Riff(Chunk("fmt ", FmtBody(1, 9, 22050, 16)) + Chunk("data", QByteArray(36, 'x')));
        QTest::newRow("no sample rate") << Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + data);
        QTest::newRow("absurd sample rate") << Riff(Chunk("fmt ", FmtBody(1, 1, 0xFFFFFFFF, 16)) + data);
        QTest::newRow("12-bit samples") << Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 12)) + data);
        QTest::newRow("64-bit integers") << Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 64)) + data);
        QTest::newRow("16-bit float") << Riff(Chunk("fmt ", FmtBody(3, 1, 22050, 16)) + data);
        // The sub-format number is still 1, plain PCM; only one byte of the identifier's tail
        // differs, so the tail has to be checked too.
        QTest::newRow("extensible with a foreign sub-format")
            << Riff(Chunk("fmt ", ExtensibleBody(1, 1, 22050, 16, false)) + data);
        QTest::newRow("extensible header cut short")
            << Riff(Chunk("fmt ", ExtensibleBody(1, 1, 22050, 16).left(30)) + data);
        QTest::newRow("no samples") << Pcm16Mono(QByteArray());
        // Three bytes are short of a 4-byte stereo frame. Chunk adds a pad byte after them, which
        // must not be counted as the fourth.
        QTest::newRow("less than one frame")
            << Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16)) + Chunk("data", "\x01\x02\x03"));
    }
    void refuses()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!DecodeWave(file).isPlayable());
        // Every shorter piece of a refused file is refused too, and reading
        // any of them stays inside the bytes given.
        for (int n = 0; n < file.size(); ++n)
            QVERIFY(!DecodeWave(file.left(n)).isPlayable());
    }

    void truncatedFilesNeverReadPastTheEnd()
    {
        // Walking the chunks of every prefix of a good file: none may crash,
        // and one that still has a whole frame after the headers plays.
        const QByteArray file = Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16)) + Chunk("LIST", "abc")
                                     + Chunk("data", Pcm16Samples));
        // The samples are the last 8 bytes, at 56 to 63 of 64. Playing starts at a length of 58,
        // one whole 16-bit sample, and a length of 61 gives (61 - 56) / 2 * 2 = 4 bytes.
        const qsizetype firstSample = file.size() - Pcm16Samples.size();
        for (qsizetype n = 0; n <= file.size(); ++n) {
            const WaveClip clip = DecodeWave(file.left(n));
            QCOMPARE(clip.isPlayable(), n >= firstSample + 2);
            if (clip.isPlayable())
                QCOMPARE(clip.samples, Pcm16Samples.left((n - firstSample) / 2 * 2));
        }
    }

    void readsFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("playable");
        QTest::newRow("good") << "7.wav" << Pcm16Mono(Pcm16Samples) << true;
        QTest::newRow("garbage") << "8.wav" << QByteArray(512, '\x5a') << false;
        QTest::newRow("missing") << "9.wav" << QByteArray() << false;
        QTest::newRow("a folder") << "sub" << QByteArray() << false;
    }
    void readsFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, playable);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkdir("sub");
        // Empty content means no file is written: "9.wav" stays missing, and "sub" is the folder
        // made above.
        if (!content.isEmpty()) {
            // The inner scope closes the file, which flushes it before ReadWaveFile opens the same
            // path.
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QCOMPARE(ReadWaveFile(dir.filePath(name)).isPlayable(), playable);
    }
};

QTEST_GUILESS_MAIN(TestWaveFile)
#include "tst_wavefile.moc"
