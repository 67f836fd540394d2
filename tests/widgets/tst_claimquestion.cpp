// The claim question as the operator uses it: the field for the card's number,
// the scanner's identifier and Enter, the card and its verdict, and what
// Enter answers.

#include "widgets/claimquestion.h"
#include "support/themefile.h"
#include "support/verdictwords.h"
#include "widgets/themerenderer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zq;

namespace {

const QVector<int> Cells{
    3, 15, 0, 31, 0, 52, 0, 77, 0,
    0, 17, 24, 0, 46, 0, 63, 0, 85,
    8, 0, 29, 38, 0, 59, 0, 79, 0,
};

// A check that answers `verdict` for any typed text, and notes what it was asked.
struct Checker
{
    cards::CheckedCard operator()(const QString &typed)
    {
        asked << typed;
        cards::CheckedCard card;
        card.identifier = typed.toUpper();
        card.verdict = testing::VerdictOfWord(verdicts.value(int(asked.size()) - 1));
        if (card.verdict != cards::Verdict::Unknown) {
            card.serie = 7;
            card.carton = 1234;
            card.cells = Cells;
            card.marked = QVector<bool>(Cells.size(), true);
            card.completeRows = {0};
        }
        card.detail = QStringLiteral("detalle %1").arg(asked.size());
        return card;
    }
    QStringList verdicts;
    QStringList asked;
};

// The question as exec() shows it, with the window system's focus.
struct Question
{
    explicit Question(const QStringList &verdicts, const ThemeRenderer &theme = ThemeRenderer())
    {
        checker.verdicts = verdicts;
        box = std::make_unique<ClaimQuestion>(QStringLiteral("Se ha cantado LINEA!"),
                                              QStringLiteral("Se confirma el premio ?"),
                                              [this](const QString &typed) { return checker(typed); },
                                              theme);
        box->show();
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box.get()));
    }
    void type(const QString &text)
    {
        if (!text.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), text);
    }
    void key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    bool closedWith(bool yes) const
    {
        return box->isHidden() && box->answer().yes == yes;
    }

    Checker checker;
    std::unique_ptr<ClaimQuestion> box;
};

} // namespace

class tst_ClaimQuestion : public QObject
{
    Q_OBJECT
private slots:
    void emptyFieldAnswersAsThePlainQuestion_data();
    void emptyFieldAnswersAsThePlainQuestion();
    void scannerPath_data();
    void scannerPath();
    void severalCardsInOneQuestion();
    void typedTextShownAsText();
    void coloursFromTheTheme_data();
    void coloursFromTheTheme();
};

void tst_ClaimQuestion::emptyFieldAnswersAsThePlainQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter") << "Enter" << true;
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("closed") << "close" << false;
    QTest::newRow("Yes clicked") << "Yes" << true;
    QTest::newRow("No clicked") << "No" << false;
    QTest::newRow("spaces, Enter") << "  Enter" << true;
}

void tst_ClaimQuestion::emptyFieldAnswersAsThePlainQuestion()
{
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    Question q({});
    QCOMPARE(q.box->windowTitle(), QStringLiteral("Se ha cantado LINEA!"));
    QCOMPARE(q.box->text(), QStringLiteral("Se confirma el premio ?"));
    QCOMPARE(QApplication::focusWidget(), q.box->cardField());
    QVERIFY(q.box->yesButton()->isDefault());
    const QLabel *icon = q.box->findChild<QLabel *>(QStringLiteral("icono"));
    QVERIFY(icon && !icon->pixmap().isNull());

    if (answer.startsWith(' ')) {
        q.type(answer.left(2));
        answer = answer.mid(2);
    }
    if (answer == "Enter")
        q.key(Qt::Key_Return);
    else if (answer == "Escape")
        q.key(Qt::Key_Escape);
    else if (answer == "close")
        q.box->close();
    else
        QTest::mouseClick(answer == "Yes" ? q.box->yesButton() : q.box->noButton(), Qt::LeftButton);
    QVERIFY(q.closedWith(yes));
    QVERIFY(q.checker.asked.isEmpty());
    QVERIFY(q.box->answer().cards.isEmpty());
}

void tst_ClaimQuestion::scannerPath_data()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("cardShown");
    QTest::newRow("valid") << "VALIDO" << true << true;
    QTest::newRow("late") << "TARDIO" << false << true;
    QTest::newRow("not valid") << "NO VALIDO" << false << true;
    QTest::newRow("not sold") << "NO VENDIDO" << false << true;
    QTest::newRow("unknown") << "DESCONOCIDO" << false << false;
}

void tst_ClaimQuestion::scannerPath()
{
    QFETCH(QString, verdict);
    QFETCH(bool, yes);
    QFETCH(bool, cardShown);
    Question q({verdict});

    // The reader types the identifier and Enter: the card is checked and
    // shown, the question stays open.
    q.type("7-001234-k3qf");
    q.key(Qt::Key_Return);
    QCOMPARE(q.checker.asked, QStringList{"7-001234-k3qf"});
    QVERIFY(q.box->isVisible());
    QCOMPARE(q.box->verdictText(), verdict);
    QCOMPARE(q.box->cardView()->isVisible(), cardShown);
    QCOMPARE(q.box->cardView()->card().cells.isEmpty(), !cardShown);
    QCOMPARE(q.box->yesButton()->isDefault(), yes);
    QCOMPARE(q.box->noButton()->isDefault(), !yes);
    QCOMPARE(QApplication::focusWidget(), q.box->cardField());

    // Enter again with nothing new typed: the default answer, no second check.
    q.key(Qt::Key_Enter);
    QVERIFY(q.closedWith(yes));
    QCOMPARE(q.checker.asked.size(), 1);
    QCOMPARE(q.box->answer().cards.size(), 1);
    QCOMPARE(cards::VerdictWord(q.box->answer().cards.first().verdict), verdict);
}

void tst_ClaimQuestion::severalCardsInOneQuestion()
{
    // Two winners on the same ball, and a card that has nothing: each one
    // scanned over the one before, all kept in order.
    Question q({"VALIDO", "NO VALIDO", "VALIDO"});
    q.type("7-12");
    q.key(Qt::Key_Return);
    q.type("7-13");
    q.key(Qt::Key_Return);
    QCOMPARE(q.box->verdictText(), QStringLiteral("NO VALIDO"));
    // One valid card among them: Yes stays the default.
    QVERIFY(q.box->yesButton()->isDefault());
    q.type("7-14");
    q.key(Qt::Key_Return);
    QCOMPARE(q.checker.asked, (QStringList{"7-12", "7-13", "7-14"}));
    QVERIFY(q.box->isVisible());
    q.key(Qt::Key_Return);
    QVERIFY(q.closedWith(true));
    QStringList verdicts;
    for (const cards::CheckedCard &card : q.box->answer().cards)
        verdicts << card.identifier + " " + cards::VerdictWord(card.verdict);
    QCOMPARE(verdicts, (QStringList{"7-12 VALIDO", "7-13 NO VALIDO", "7-14 VALIDO"}));

    // Only cards without a prize: Enter says No, Yes must be chosen.
    Question none({"NO VALIDO", "TARDIO"});
    none.type("7-12");
    none.key(Qt::Key_Return);
    none.type("7-13");
    none.key(Qt::Key_Return);
    QVERIFY(none.box->noButton()->isDefault());
    none.key(Qt::Key_Return);
    QVERIFY(none.closedWith(false));
    QCOMPARE(none.box->answer().cards.size(), 2);
}

// Markup typed (or scanned) is shown as the characters typed, never drawn;
// the field takes 40 characters at most, and the question keeps its size
// however many cards are checked in it.
void tst_ClaimQuestion::typedTextShownAsText()
{
    Question q({});
    q.type(QStringLiteral("<h1>7</h1><img src=\"x.png\">"));
    q.key(Qt::Key_Return);
    // Every label that shows what was typed or checked shows it as text.
    for (QLabel *label : q.box->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty() && label->text() != QStringLiteral("Nº de cartón"))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    const auto shown = [&q] {
        QStringList texts;
        for (QLabel *label : q.box->findChildren<QLabel *>())
            if (label->isVisible())
                texts << label->text();
        return texts.join(QLatin1Char('\n'));
    };
    QVERIFY2(shown().contains(QStringLiteral("Cartón <H1>7</H1><IMG SRC=\"X.PNG\">")), qPrintable(shown()));

    const QSize first = q.box->sizeHint();
    for (int i = 0; i < 60; ++i) {
        q.box->cardField()->clear();
        q.type(QString(100, QLatin1Char(char('0' + i % 10))));
        QCOMPARE(q.box->cardField()->text().size(), ClaimQuestion::MaxTypedLength);
        q.key(Qt::Key_Return);
    }
    QCOMPARE(q.checker.asked.size(), 61);
    QCOMPARE(q.checker.asked.last(), QString(40, QLatin1Char('9')));
    const QSize last = q.box->sizeHint();
    QVERIFY2(last.width() <= first.width() + 400 && last.height() <= first.height() + 120,
             qPrintable(QStringLiteral("%1x%2 after one card, %3x%4 after 61")
                            .arg(first.width()).arg(first.height()).arg(last.width()).arg(last.height())));
    QVERIFY2(shown().contains(QStringLiteral(" y 56 más")), qPrintable(shown()));
}

void tst_ClaimQuestion::coloursFromTheTheme_data()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QColor>("builtIn");
    QTest::newRow("valid") << "VALIDO" << swatch::VerdictValid << QColor(0x1E, 0x8E, 0x3E);
    QTest::newRow("late") << "TARDIO" << swatch::VerdictLate << QColor(0xB2, 0x6A, 0x00);
    QTest::newRow("not valid") << "NO VALIDO" << swatch::VerdictRefused << QColor(0xC6, 0x28, 0x28);
    QTest::newRow("unknown") << "DESCONOCIDO" << swatch::VerdictRefused << QColor(0xC6, 0x28, 0x28);
}

// The verdict and the card are shown in the colours of the theme the
// question is given: the built-in one's, or a hall's changed swatches.
void tst_ClaimQuestion::coloursFromTheTheme()
{
    QFETCH(QString, verdict);
    QFETCH(QString, element);
    QFETCH(QColor, builtIn);
    const QColor verdictColour(0x12, 0x34, 0x56);
    const QColor markedColour(0x65, 0x43, 0x21);
    QTemporaryDir dir;
    const QString file =
        testing::ThemeWithSwatches(dir, {{element, verdictColour}, {swatch::ClaimMarked, markedColour}});
    QVERIFY(!file.isEmpty());

    const auto shownVerdict = [](const Question &q) {
        for (const QLabel *label : q.box->findChildren<QLabel *>())
            if (label->isVisible() && label->text() == q.box->verdictText())
                return label->palette().color(QPalette::Active, QPalette::WindowText);
        return QColor();
    };
    // Pixels of the card painted in `colour`.
    const auto cardPixels = [](const Question &q, const QColor &colour) {
        const QImage picture = q.box->findChild<CardView *>()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += QColor(picture.pixel(x, y)) == colour;
        return count;
    };
    for (const bool themed : {false, true}) {
        Question q({verdict}, themed ? ThemeRenderer(file) : ThemeRenderer());
        q.type("7-001234-k3qf");
        q.key(Qt::Key_Return);
        QCOMPARE(q.box->verdictText(), verdict);
        QCOMPARE(shownVerdict(q), themed ? verdictColour : builtIn);
        if (q.box->cardView()->isVisible())
            QCOMPARE(cardPixels(q, markedColour) > 0, themed);
        q.box->close();
    }
}

QTEST_MAIN(tst_ClaimQuestion)
#include "tst_claimquestion.moc"
