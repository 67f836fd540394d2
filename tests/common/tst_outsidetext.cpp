// Text from outside the program beside the program's own words: it cannot
// turn them around on the screen or on paper, and on a terminal its control
// characters show as their codes.

#include "common/outsidetext.h"

#include <QFont>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

using namespace zq;

namespace {

// Where each character of `text` starts on its line, as Qt lays it out for
// the screen and for a PDF alike.
QVector<qreal> CharacterPlaces(const QString &text)
{
    QTextLayout layout(text, QFont(QStringLiteral("DejaVu Sans"), 12));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    QVector<qreal> places;
    for (int i = 0; i < text.size(); ++i)
        places << line.cursorToX(i);
    return places;
}

// Whether the characters from `from` for `count` read left to right.
bool LeftToRight(const QVector<qreal> &places, qsizetype from, qsizetype count)
{
    for (qsizetype i = from + 1; i < from + count; ++i)
        if (places[i] <= places[i - 1])
            return false;
    return true;
}

} // namespace

class TestOutsideText : public QObject
{
    Q_OBJECT

private slots:
    // "Serie 7 NAME: 10, 20 — Firma: DESCONOCIDO" with each name as a hall
    // may type it; `isolate`: set between U+2068 and U+2069.
    void programWordsKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isolate");
        QTest::newRow("override") << QString::fromUtf8("Ana \u202ERuiz") << false;
        QTest::newRow("embedding") << QString::fromUtf8("\u202BAna Ruiz") << false;
        QTest::newRow("isolate left open") << QString::fromUtf8("\u2067Ana Ruiz") << false;
        // A closing isolate of its own would end the program's early.
        QTest::newRow("isolate closed early") << QString::fromUtf8("\u2068Ana\u2069\u202E Ruiz") << false;
        QTest::newRow("right-to-left mark") << QString::fromUtf8("Ruiz 12\u200F") << false;
        // Right-to-left letters would take the program's figures after them
        // along ("20 ,10 :").
        QTest::newRow("right-to-left letters") << QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD") << true;
        QTest::newRow("arabic letters and mark") << QString::fromUtf8("\u061C\u0633\u0627\u0631\u0629 3") << true;
        QTest::newRow("arabic digits") << QString::fromUtf8("Sala \u0663") << true;
        QTest::newRow("plain") << QString::fromUtf8("Sala Ñandú 2") << false;
    }
    void programWordsKeepTheirOrder()
    {
        QFETCH(QString, name);
        QFETCH(bool, isolate);
        const QString before = QStringLiteral("Serie 7 ");
        const QString after = QStringLiteral(": 10, 20 — Firma: DESCONOCIDO");
        const QString shown = Isolated(name);
        const QVector<qreal> places = CharacterPlaces(before + shown + after);
        QVERIFY(LeftToRight(places, 0, before.size()));
        QVERIFY2(LeftToRight(places, before.size() + shown.size(), after.size()),
                 "the program's words after the name were turned around");
        // Every character of the name's own is kept.
        QString letters = name;
        letters.remove(QRegularExpression(QStringLiteral("[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]")));
        QCOMPARE(shown, isolate ? QChar(0x2068) + letters + QChar(0x2069) : letters);
    }

    void emptyStaysEmpty()
    {
        QCOMPARE(Isolated(QString()), QString());
        QCOMPARE(WithoutDirectionControls(QString::fromUtf8("\u202E")), QString());
    }

    void controlsMadeVisible_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("control");
        QTest::newRow("colour escape") << QString::fromUtf8("\x1b[31mRojo\x1b[0m") << "\\x1b[31mRojo\\x1b[0m" << true;
        QTest::newRow("line break and tab") << "Uno\nDos\tTres" << "Uno\\x0aDos\\x09Tres" << true;
        QTest::newRow("bell and delete") << QString::fromUtf8("a\x07" "b\x7f") << "a\\x07b\\x7f" << true;
        QTest::newRow("C1 control") << QString::fromUtf8("a\u009bb") << "a\\x9bb" << true;
        QTest::newRow("direction override") << QString::fromUtf8("Sala \u202ENorte") << "Sala \\u202eNorte" << false;
        QTest::newRow("isolate and mark") << QString::fromUtf8("\u2067x\u2069\u200f") << "\\u2067x\\u2069\\u200f" << false;
        QTest::newRow("plain, accents") << QString::fromUtf8("Sala Ñandú · 2") << QString::fromUtf8("Sala Ñandú · 2")
                                        << false;
    }
    void controlsMadeVisible()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, control);
        QCOMPARE(VisibleControls(text), shown);
        QCOMPARE(HasControlCharacters(text), control);
    }
};

QTEST_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
