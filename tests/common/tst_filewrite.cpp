// Every file the program and its tools write: whole, or not at all and said
// so, with any file of that name left as it was. A full disk is the system's
// own refusal, for this process only (fulldisk.h).

#include "common/filewrite.h"
#include "fulldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

using namespace zq;
using namespace zq::testing;

namespace {

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFileWrite : public QObject
{
    Q_OBJECT

private slots:
    // What fails, the bytes asked for, and how far the disk takes them.
    void failedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("why"); // the start of the system's words; empty: any
        // A small file stays in the device's buffer until the flush: a
        // full disk shows only there.
        const QString tooLarge = qt_error_string(EFBIG); // the system's words, in its language
        QTest::newRow("full disk, small file") << "full" << 300 << tooLarge;
        QTest::newRow("full disk, large file") << "full" << 200000 << tooLarge;
        QTest::newRow("short write") << "short" << 200000 << tooLarge;
        QTest::newRow("the writer gives up") << "gives up" << 300 << "no se pudieron dibujar las páginas";
        // The file's place taken by a folder while it was written.
        QTest::newRow("failed rename") << "rename" << 300 << "";
    }
    void failedWriteLeavesTheOldFile()
    {
        QFETCH(QString, failure);
        QFETCH(int, size);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("informe.csv"));
        const QByteArray old("lo de antes\r\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        const QByteArray bytes(size, 'x');
        QString answer;
        {
            const off_t room = failure == QLatin1String("full") ? 0 : failure == QLatin1String("short") ? 4096 : -1;
            std::optional<FileSizeLimit> disk;
            if (room >= 0)
                disk.emplace(room);
            answer = WriteWholeFile(path, [&](QIODevice &out, QString &reason) {
                if (failure == QLatin1String("gives up")) {
                    out.write(bytes);
                    reason = QStringLiteral("no se pudieron dibujar las páginas");
                    return false;
                }
                if (failure == QLatin1String("rename")) {
                    QFile::remove(path);
                    QDir(dir.path()).mkpath(QStringLiteral("informe.csv/dentro"));
                }
                return out.write(bytes) == bytes.size();
            });
        }
        QVERIFY2(!answer.isEmpty(), "a failed write was taken for a whole file");
        if (!why.isEmpty())
            QVERIFY2(answer.startsWith(why), qPrintable(answer));
        if (failure == QLatin1String("rename"))
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(Contents(path), old);
        // Nothing of the new file stays beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("informe.csv")});
    }

    void wholeFileTakesItsPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("acta.csv"));
        QVERIFY(WriteWholeFile(path, QByteArray("viejo")).isEmpty());
        const QByteArray bytes(200000, 'y');
        QCOMPARE(WriteWholeFile(path, bytes), QString());
        QCOMPARE(Contents(path), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("acta.csv")});
    }

    void sentenceNamesTheFile()
    {
        QCOMPARE(FileNotWrittenText(QStringLiteral("/srv/actas/acta.csv"), QStringLiteral("No space left on device")),
                 QStringLiteral("No se pudo escribir /srv/actas/acta.csv (No space left on device)."));
    }
};

QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
