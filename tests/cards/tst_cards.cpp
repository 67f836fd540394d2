// The hall's cards: the strip rules over many keys, strips made again from
// their key, identifiers and their check code, and the files made of them
// read back as an outside printer and a barcode reader would.

#include "cards/barcode.h"
#include "cards/cardfiles.h"
#include "cards/series.h"
#include "cards/strip.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zq;
using namespace zq::cards;

Q_DECLARE_METATYPE(zq::cards::StripRule)

namespace {

// A series with a key anybody can write down: bytes 0, 1, ..., 31.
Series FixedSeries(int number = 7, int strips = 20)
{
    Series series;
    series.number = number;
    series.strips = strips;
    series.created = QDateTime(QDate(2026, 3, 14), QTime(18, 30, 5));
    for (int i = 0; i < 32; ++i)
        series.key.append(char(i));
    return series;
}

QByteArray KeyNumber(int n)
{
    QByteArray key(32, '\0');
    for (int i = 0; i < 4; ++i)
        key[i] = char(n >> (8 * i));
    return key;
}

// A breakage of one rule in a good strip, as a faulty generator might make it.
using Breakage = std::function<void(Strip &)>;

// The first filled cell of a card's row, and the first blank one.
int FirstCell(const Card &card, int row, bool filled)
{
    for (int column = 0; column < Columns; ++column)
        if ((card.cells[std::size_t(row)][std::size_t(column)] != 0) == filled)
            return column;
    return -1;
}

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("FAILED: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PrintPdf(const QString &path, const Series &series, const StripRange &range, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QPdfWriter pdf(&file);
    const bool printed = PrintStrips(pdf, series, range, PrintHeading{QStringLiteral("Sala Ñandú")}, {}, error);
    return printed ? QString() : *error;
}

} // namespace

class TestCards : public QObject
{
    Q_OBJECT
private slots:
    // Each rule holds on every strip of many keys, and the check of it is
    // not blind: a strip broken in that rule alone is caught.
    void stripRules_data()
    {
        QTest::addColumn<StripRule>("rule");
        QTest::addColumn<Breakage>("breakage");
        QTest::newRow("15 numbers per card") << StripRule::FifteenNumbers << Breakage([](Strip &s) {
            // A sixth number in the first row: that row has six too.
            Card &card = s[0];
            const int column = FirstCell(card, 0, false);
            card.cells[0][std::size_t(column)] = 99;
        });
        QTest::newRow("5 per row") << StripRule::FivePerRow << Breakage([](Strip &s) {
            // A number moved up a row, in a column where that keeps it in order.
            for (Card &card : s) {
                for (int column = 0; column < Columns; ++column) {
                    auto &top = card.cells[0][std::size_t(column)];
                    auto &middle = card.cells[1][std::size_t(column)];
                    if (top == 0 && middle != 0) {
                        std::swap(top, middle);
                        return;
                    }
                }
            }
        });
        QTest::newRow("right column") << StripRule::RightColumn << Breakage([](Strip &s) {
            // Two cards swap a number between neighbouring columns' cells.
            Card &card = s[0];
            const int column = FirstCell(card, 0, true);
            const int next = column + 1 < Columns ? column + 1 : column - 1;
            std::swap(card.cells[0][std::size_t(column)], card.cells[0][std::size_t(next)]);
            if (card.cells[0][std::size_t(column)] == 0 || card.cells[0][std::size_t(next)] == 0) {
                // One of them was blank: the number is now in the wrong column.
                return;
            }
        });
        QTest::newRow("1 to 3 per column") << StripRule::OneToThreePerColumn << Breakage([](Strip &s) {
            // A column left empty, its numbers given to the next card's rows.
            Card &card = s[0];
            for (int row = 0; row < Rows; ++row)
                card.cells[std::size_t(row)][0] = 0;
        });
        QTest::newRow("ascending") << StripRule::Ascending << Breakage([](Strip &s) {
            for (Card &card : s) {
                for (int column = 0; column < Columns; ++column) {
                    int *first = nullptr;
                    for (int row = 0; row < Rows; ++row) {
                        int &cell = card.cells[std::size_t(row)][std::size_t(column)];
                        if (cell == 0)
                            continue;
                        if (first) {
                            std::swap(*first, cell);
                            return;
                        }
                        first = &cell;
                    }
                }
            }
        });
        QTest::newRow("every number once") << StripRule::EveryNumberOnce << Breakage([](Strip &s) {
            // The first card's 1 (or its first number of column 1) again on another card.
            int number = 0;
            for (int row = 0; row < Rows && !number; ++row)
                number = s[0].cells[std::size_t(row)][0];
            for (int row = 0; row < Rows; ++row) {
                int &cell = s[1].cells[std::size_t(row)][0];
                if (cell != 0) {
                    cell = number;
                    return;
                }
            }
        });
    }
    void stripRules()
    {
        QFETCH(StripRule, rule);
        QFETCH(Breakage, breakage);
        for (int key = 0; key < 400; ++key) {
            for (int strip : {1, 2, 1000, 166666}) {
                const Strip made = MakeStrip(KeyNumber(key), strip);
                const QList<StripRule> broken = BrokenRules(made);
                QVERIFY2(!broken.contains(rule), qPrintable(QStringLiteral("key %1, strip %2: %3")
                                                                .arg(key)
                                                                .arg(strip)
                                                                .arg(RuleName(rule))));
                if (key < 20) {
                    Strip spoilt = made;
                    breakage(spoilt);
                    QVERIFY2(BrokenRules(spoilt).contains(rule), qPrintable(RuleName(rule)));
                }
            }
        }
    }

    // A card comes back the same from its key and number, with the number
    // of its place in the series; another key or strip gives other cards.
    void sameKeySameCards()
    {
        const Series series = FixedSeries();
        const Strip strip = MakeStrip(series.key, 3);
        QCOMPARE(MakeStrip(series.key, 3), strip);
        for (int place = 0; place < CardsPerStrip; ++place) {
            QCOMPARE(strip[std::size_t(place)].number, 13 + place);
            QCOMPARE(CardOf(series, 13 + place), strip[std::size_t(place)]);
        }
        Series other = series;
        other.key[31] = char(other.key[31] ^ 1);
        for (int place = 0; place < CardsPerStrip; ++place) {
            QVERIFY(CardOf(other, 13 + place).cells != strip[std::size_t(place)].cells);
            QVERIFY(MakeStrip(series.key, 4)[std::size_t(place)].cells != strip[std::size_t(place)].cells);
        }
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, CardOf(series, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, CardOf(series, series.cards() + 1));
    }

    // New keys are 32 bytes and never the same twice.
    void newKeys()
    {
        QSet<QByteArray> keys;
        for (int i = 0; i < 100; ++i) {
            const QByteArray key = NewSeriesKey();
            QCOMPARE(key.size(), 32);
            keys.insert(key);
        }
        QCOMPARE(keys.size(), 100);
    }

    void parseCardId_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("code");
        QTest::newRow("printed") << "7-001234-K3QF" << true << 7 << 1234 << "K3QF";
        QTest::newRow("without zeros or code") << "7-1234" << true << 7 << 1234 << "";
        QTest::newRow("lower case, spaces") << "  07-1234-k3qf\t" << true << 7 << 1234 << "K3QF";
        QTest::newRow("largest") << "123456789-999999-ZZZZ" << true << 123456789 << 999999 << "ZZZZ";
        QTest::newRow("empty") << "" << false << 0 << 0 << "";
        QTest::newRow("series alone") << "7" << false << 0 << 0 << "";
        QTest::newRow("no card") << "7-" << false << 0 << 0 << "";
        QTest::newRow("card 0") << "7-000000-K3QF" << false << 0 << 0 << "";
        QTest::newRow("series 0") << "0-1234" << false << 0 << 0 << "";
        QTest::newRow("seven digits") << "7-1234567" << false << 0 << 0 << "";
        QTest::newRow("short code") << "7-1234-K3Q" << false << 0 << 0 << "";
        QTest::newRow("long code") << "7-1234-K3QFF" << false << 0 << 0 << "";
        QTest::newRow("letters") << "A-1234" << false << 0 << 0 << "";
        QTest::newRow("two dashes") << "7--1234" << false << 0 << 0 << "";
        QTest::newRow("space inside") << "7 - 1234" << false << 0 << 0 << "";
    }
    void parseCardId()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        const std::optional<CardId> id = ParseCardId(text);
        QCOMPARE(bool(id), read);
        if (read) {
            QFETCH(int, series);
            QFETCH(int, card);
            QFETCH(QString, code);
            QCOMPARE(*id, (CardId{series, card, code}));
        }
    }

    // The printed identifier passes; a slip of the hand in any part of it,
    // or an identifier of another series, does not.
    void checkCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passes");
        const Series series = FixedSeries(7, 1000);
        const QString right = FormatCardId(series, 1234);
        QTest::newRow("as printed") << right << true;
        QTest::newRow("lower case without zeros")
            << QStringLiteral("7-1234-") + right.right(4).toLower() << true;
        QTest::newRow("no code") << "7-1234" << false;
        QTest::newRow("a digit changed") << "7-001235-" + right.right(4) << false;
        QTest::newRow("digits swapped") << "7-001324-" + right.right(4) << false;
        QTest::newRow("a digit left out") << "7-00124-" + right.right(4) << false;
        QTest::newRow("another series") << "8-001234-" + right.right(4) << false;
        QString wrongLetter = right;
        wrongLetter[wrongLetter.size() - 1] = right.back() == QLatin1Char('Z') ? QLatin1Char('Y') : QLatin1Char('Z');
        QTest::newRow("a letter of the code changed") << wrongLetter << false;
        QTest::newRow("another card's code") << "7-001234-" + FormatCardId(series, 1235).right(4) << false;
        QTest::newRow("card beyond the series") << FormatCardId(7, 6001, CheckCode(series.key, 7, 6001)) << false;
    }
    void checkCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, passes);
        const std::optional<CardId> id = ParseCardId(typed);
        QVERIFY(id);
        QCOMPARE(CheckCodeMatches(FixedSeries(7, 1000), *id), passes);
    }

    // Codes are written only with letters that cannot be taken for others,
    // and the printed identifier always reads back as itself.
    void codesAvoidLookAlikes()
    {
        const Series series = FixedSeries(7, 1000);
        const QRegularExpression lookAlike(QStringLiteral("[01ILOUV]"));
        QSet<QString> codes;
        for (int card = 1; card <= series.cards(); ++card) {
            const QString id = FormatCardId(series, card);
            const QString code = id.right(4);
            QVERIFY2(!code.contains(lookAlike), qPrintable(id));
            codes.insert(code);
            const std::optional<CardId> read = ParseCardId(id);
            QVERIFY(read && CheckCodeMatches(series, *read));
        }
        // Nearly every card has a code of its own.
        QVERIFY2(codes.size() > series.cards() * 95 / 100, qPrintable(QString::number(codes.size())));
    }

    // The lines an outside printer gets for a fixed key, exactly; each card's
    // cells are those the series makes again.
    void csvLines()
    {
        const Series series = FixedSeries();
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QList<int> progress;
        QVERIFY(WriteCsv(buffer, series, StripRange{2, 2}, [&progress](int done) {
            progress.append(done);
            return true;
        }));
        QCOMPARE(progress, QList<int>({1}));
        const QStringList lines = QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"));
        const QStringList expected{
            "serie,cartón,código,f1c1,f1c2,f1c3,f1c4,f1c5,f1c6,f1c7,f1c8,f1c9,f2c1,f2c2,f2c3,f2c4,f2c5,f2c6,"
            "f2c7,f2c8,f2c9,f3c1,f3c2,f3c3,f3c4,f3c5,f3c6,f3c7,f3c8,f3c9",
            "7,7,TM4W,1,10,0,37,0,50,0,0,80,7,14,21,0,0,0,65,72,0,0,16,22,0,47,0,0,76,85",
            "7,8,2HXM,2,0,23,0,43,0,62,0,82,5,0,0,0,0,57,64,78,87,0,12,25,32,46,0,68,0,0",
            "7,9,SYJR,3,11,0,38,0,0,0,75,81,0,13,0,0,41,55,60,0,84,4,0,24,0,42,0,67,0,89",
            "7,10,QF3D,0,15,28,33,0,54,0,70,0,0,18,29,0,44,0,63,73,0,6,0,0,35,0,58,66,0,86",
            "7,11,QQMM,8,0,0,31,0,51,0,77,83,0,0,0,36,45,53,0,79,88,0,19,26,39,0,56,61,0,0",
            "7,12,Q4ED,0,0,0,30,40,52,69,0,90,0,17,20,34,48,0,0,71,0,9,0,27,0,49,59,0,74,0",
            "",
        };
        QCOMPARE(lines, expected);
        for (int line = 1; line <= CardsPerStrip; ++line) {
            const QStringList fields = lines.at(line).split(QLatin1Char(','));
            const Card card = CardOf(series, 6 + line);
            QStringList cells;
            for (const auto &row : card.cells)
                for (int number : row)
                    cells << QString::number(number);
            QCOMPARE(fields.mid(3), cells);
            QCOMPARE(FormatCardId(series, card.number).right(4), fields.at(2));
        }
    }

    // The printout holds, for every card of the strips printed, its
    // identifier and each of its rows of numbers, the hall's name and the
    // series with its date; two strips to a page.
    void pdfText()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tiras.pdf"));
        const Series series = FixedSeries();
        QString error;
        QCOMPARE(PrintPdf(path, series, StripRange{4, 6}, &error), QString());
        const QString text = Run(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(!text.startsWith(QLatin1String("FAILED")), qPrintable(text));
        QCOMPARE(text.count(QLatin1Char('\f')), 2);
        QCOMPARE(text.count(QStringLiteral("Sala Ñandú")), 18);
        QCOMPARE(text.count(QStringLiteral("Serie 7 · 14/03/2026")), 18);
        for (int number = 19; number <= 36; ++number) {
            const Card card = CardOf(series, number);
            QVERIFY2(text.contains(FormatCardId(series, number)), qPrintable(FormatCardId(series, number)));
            for (const auto &row : card.cells) {
                QStringList numbers;
                for (int n : row)
                    if (n != 0)
                        numbers << QString::number(n);
                // The row's numbers in order, with nothing else between them.
                const QRegularExpression line(QStringLiteral("(^|\\s)") + numbers.join(QStringLiteral("\\s+"))
                                              + QStringLiteral("(\\s|$)"), QRegularExpression::MultilineOption);
                QVERIFY2(text.contains(line), qPrintable(numbers.join(QLatin1Char(' '))));
            }
        }
    }

    // A page rendered as a scanner would see it gives back every card's
    // identifier through a barcode reader.
    void barcodesReadBack()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        QVERIFY2(!pdftoppm.isEmpty() && !zbarimg.isEmpty(), "pdftoppm (poppler-utils) and zbarimg (zbar-tools) are needed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tiras.pdf"));
        const Series series = FixedSeries(12, 200);
        QString error;
        QCOMPARE(PrintPdf(path, series, StripRange{150, 152}, &error), QString());
        const QString page = dir.filePath(QStringLiteral("page"));
        QVERIFY(!Run(pdftoppm, {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"), QStringLiteral("-f"),
                                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                QStringLiteral("-singlefile"), QStringLiteral("-png"), path, page})
                     .startsWith(QLatin1String("FAILED")));
        const QString read = Run(zbarimg, {QStringLiteral("-q"), QStringLiteral("--raw"), page + QStringLiteral(".png")});
        QSet<QString> found;
        for (const QString &line : read.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            found.insert(line.trimmed());
        QSet<QString> printed;
        for (int card = 895; card <= 906; ++card)
            printed.insert(FormatCardId(series, card));
        QCOMPARE(found, printed);
    }

    // A range the series does not hold is refused before anything is drawn.
    void stripRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("whole series") << "1-20" << true;
        QTest::newRow("one strip") << "20" << true;
        QTest::newRow("spaces") << " 3 - 5 " << true;
        QTest::newRow("past the end") << "19-21" << false;
        QTest::newRow("strip 0") << "0-3" << false;
        QTest::newRow("backwards") << "5-3" << false;
        QTest::newRow("not a range") << "1-" << false;
        QTest::newRow("words") << "todas" << false;
    }
    void stripRanges()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        const std::optional<StripRange> range = ParseStripRange(text);
        QCOMPARE(range && RangeProblem(FixedSeries(7, 20), *range).isEmpty(), fits);
    }

    // The work can be stopped after any strip.
    void stopped()
    {
        const Series series = FixedSeries();
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(!WriteCsv(buffer, series, StripRange{1, 5}, [](int done) { return done < 2; }));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("x.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QPdfWriter pdf(&file);
        QString error;
        QVERIFY(!PrintStrips(pdf, series, StripRange{1, 5}, {}, [](int done) { return done < 2; }, &error));
        QCOMPARE(error, QStringLiteral("Impresión cancelada."));
    }
};

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
