// "Programa de la sesión": what the operator types becomes the evening's
// programme only when every game is sound; the first game refused is named
// with its field, and nothing typed is lost.

#include "fakes.h"
#include "app/tf_programa.h"
#include "support/programmegames.h"
#include "common/qtspanish.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace zq;
using zq::evening::Programme;
using zq::evening::ProgrammeGame;
using zq::evening::SplitGame;

namespace {

// One game as typed: name, price, prizes (0 split, 1 fixed), % línea, % zovev,
// % caja, line prize, bingo prize, bote (0/1).
using Typed = QStringList;

// Fills one row in column order. The form of prizes (column 2) is therefore chosen before the
// percentages and amounts are written. The row must already exist and `cells` must hold a value
// for each column.
void Type(Tf_programa &w, int row, const Typed &cells)
{
    for (int column = 0; column < Tf_programa::Columns; ++column) {
        // A cell without a widget gives null here and takes the text itself; a combo takes the
        // typed digit as its index, so "1" picks its second entry.
        if (auto *box = qobject_cast<QComboBox *>(w.t_juegos->cellWidget(row, column)))
            box->setCurrentIndex(cells.at(column).toInt());
        else
            w.t_juegos->item(row, column)->setText(cells.at(column));
    }
}

// Amounts are compared exactly, with no tolerance; those used here, such as 1.5 and 400, have
// exact binary values.
bool Same(const ProgrammeGame &a, const ProgrammeGame &b)
{
    return a.name == b.name && a.price == b.price && a.prizes == b.prizes && a.plin == b.plin && a.pbin == b.pbin
           && a.pcaja == b.pcaja && a.lineFixed == b.lineFixed && a.bingoFixed == b.bingoFixed && a.bote == b.bote;
}

} // namespace

// Each test builds its own dialogs and window; what they share is the default locale set before
// the first one.
class TestPrograma : public QObject
{
    Q_OBJECT
private slots:
    // Argentine Spanish writes decimals with a comma, so "1,50" can be read as 1.5 and a price of
    // 2 is expected back as "2,00".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    // One row per case: the games typed, the exact notice expected and the column that must be
    // current after a refusal.
    void accept_data()
    {
        QTest::addColumn<QList<Typed>>("typed");
        QTest::addColumn<QString>("notice"); // empty: accepted
        QTest::addColumn<int>("column");     // the cell chosen when refused
        const Typed first{"Primera", "1,50", "0", "20", "75", "5", "0", "0", "0"};
        // The name must come back without its outer spaces, and percentages of 0 must pass because
        // this game has fixed prizes.
        QTest::newRow("a split game and a special of fixed prizes with the bote")
            << QList<Typed>{first, {"  Especial ", "5,00", "1", "0", "0", "0", "100,00", "400,00", "1"}} << "" << 0;
        // 20 + 70 + 5 = 95. The sum belongs to three cells, and the first of them is the one
        // chosen.
        QTest::newRow("percentages not adding to 100")
            << QList<Typed>{first, {"Segunda", "1,50", "0", "20", "70", "5", "0", "0", "0"}}
            << "Juego 2 del programa: «% Linea», «% Zovev» y «% Caja» deben sumar 100 (suman 95)." << int(Tf_programa::Line);
        QTest::newRow("a price that is no amount")
            << QList<Typed>{{"Primera", "uno", "0", "20", "75", "5", "0", "0", "0"}}
            << "Juego 1 del programa: «Valor Cartón» no es un importe (uno)." << int(Tf_programa::Price);
        // "-100" does read as a number, so this case needs the sign to be checked too.
        QTest::newRow("a negative prize")
            << QList<Typed>{first, {"Especial", "5,00", "1", "0", "0", "0", "-100", "400,00", "0"}}
            << "Juego 2 del programa: «Premio Linea» no es un importe (-100)." << int(Tf_programa::LineFixed);
        // 20,5 + 74,5 + 5 = 100: the sum is right, so only the demand for whole numbers can refuse
        // this game.
        QTest::newRow("a percentage with decimals")
            << QList<Typed>{{"Primera", "1,50", "0", "20,5", "74,5", "5", "0", "0", "0"}}
            << "Juego 1 del programa: «% Linea» debe ser un número entero entre 0 y 100 (20,5)." << int(Tf_programa::Line);
        QTest::newRow("no name") << QList<Typed>{{"  ", "1,50", "0", "20", "75", "5", "0", "0", "0"}}
                                 << "Juego 1 del programa: El juego necesita un nombre para la pantalla de la sala."
                                 << int(Tf_programa::Name);
    }
    void accept()
    {
        QFETCH(QList<Typed>, typed);
        QFETCH(QString, notice);
        QFETCH(int, column);
        // Declared before the window that is given it, so it is destroyed after the window.
        testing::FakeDialogs dialogs;
        // Unlike any game typed in the cases, so a refused programme that replaced it would show.
        const Programme before{SplitGame("Vieja", 1, 10, 80, 10)};
        Tf_programa w(before, dialogs);
        w.show();
        // Starts from an empty table, so typed game n lands in row n and the numbers in the
        // notices match.
        w.t_juegos->setRowCount(0);
        for (int row = 0; row < typed.size(); ++row) {
            w.b_anadir->click();
            Type(w, row, typed.at(row));
        }
        w.buttons->button(QDialogButtonBox::Ok)->click();
        if (notice.isEmpty()) {
            QCOMPARE(dialogs.log, QStringList());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            const Programme kept = w.programme();
            // A failed QCOMPARE returns from the test, so the `at(1)` below cannot run past the
            // end.
            QCOMPARE(kept.size(), 2);
            QVERIFY(Same(kept.at(0), SplitGame("Primera", 1.5, 20, 75, 5)));
            ProgrammeGame special;
            special.name = QStringLiteral("Especial");
            special.price = 5;
            special.prizes = ProgrammeGame::Prizes::Fixed;
            // Set explicitly because `Same` compares the percentages even for a game of fixed
            // prizes.
            special.plin = special.pbin = special.pcaja = 0;
            special.lineFixed = 100;
            special.bingoFixed = 400;
            special.bote = true;
            QVERIFY(Same(kept.at(1), special));
        } else {
            QCOMPARE(dialogs.notices(), QStringList{notice});
            QVERIFY(w.isVisible());
            // The game named is the row chosen.
            QCOMPARE(w.t_juegos->currentRow() + 1, notice.section(QLatin1Char(' '), 1, 1).toInt());
            QCOMPARE(w.t_juegos->currentColumn(), column);
            QVERIFY(Same(w.programme().at(0), before.at(0)));
        }
    }

    // A new game starts as the one before it; games move up and down with
    // what was typed in them, and "Cancelar" keeps the programme it opened with.
    void orderAndCancel()
    {
        testing::FakeDialogs dialogs;
        // Only the second game has the bote, so finding it later on "Especial" proves the new row
        // copied it.
        const Programme before{SplitGame("Primera", 1, 20, 75, 5), SplitGame("Segunda", 2, 20, 70, 10, true)};
        Tf_programa w(before, dialogs);
        w.b_anadir->click();
        QCOMPARE(w.t_juegos->rowCount(), 3);
        // The name is not copied like the price: it is made from the row's position.
        QCOMPARE(w.t_juegos->item(2, Tf_programa::Name)->text(), QStringLiteral("Juego 3"));
        QCOMPARE(w.t_juegos->item(2, Tf_programa::Price)->text(), QStringLiteral("2,00"));
        w.t_juegos->item(2, Tf_programa::Name)->setText(QStringLiteral("Especial"));
        w.t_juegos->setCurrentCell(2, 0);
        // The current cell follows the moved game, so repeated clicks carry it from row 2 to 1 to
        // 0. The order is then Especial, Primera, Segunda.
        w.b_subir->click();
        w.b_subir->click();
        w.b_subir->click(); // already first: nothing moves
        // Row 2 is now "Segunda", the game removed here.
        w.t_juegos->setCurrentCell(2, 0);
        w.b_quitar->click();
        w.buttons->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialogs.log, QStringList());
        const Programme kept = w.programme();
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(0).name, QStringLiteral("Especial"));
        QVERIFY(kept.at(0).bote);
        QCOMPARE(kept.at(1).name, QStringLiteral("Primera"));

        Tf_programa other(before, dialogs);
        // Called directly, before this test has chosen a cell; whatever it does to the table,
        // Cancel must still leave both games.
        other.b_quitarClick();
        other.t_juegos->setCurrentCell(0, 0);
        other.b_quitar->click();
        other.buttons->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(other.programme().size(), 2);
    }

    // A row shows only the prizes of its game's form; choosing the other form
    // shows that one, and choosing back gives what was there. Rows move with
    // their form, and what is kept is what each game plays.
    void onlyThePrizesOfTheGamesForm()
    {
        testing::FakeDialogs dialogs;
        ProgrammeGame special;
        special.name = QStringLiteral("Especial");
        special.price = 5;
        special.prizes = ProgrammeGame::Prizes::Fixed;
        special.plin = special.pbin = special.pcaja = 0; // the form a game of fixed prizes does not use
        special.lineFixed = 100;
        special.bingoFixed = 400;
        const Programme before{SplitGame("Primera", 1.5, 20, 75, 5), special};
        Tf_programa w(before, dialogs);
        // Joins the five prize cells, writing "-" for one that cannot be edited: a split game
        // reads "20 75 5 - -".
        const auto shown = [&](int row) {
            QStringList cells;
            for (int column = Tf_programa::Line; column <= Tf_programa::BingoFixed; ++column) {
                const QTableWidgetItem *item = w.t_juegos->item(row, column);
                cells << (item->flags().testFlag(Qt::ItemIsEditable) ? item->text() : QStringLiteral("-"));
            }
            return cells.join(QLatin1Char(' '));
        };
        // Looked up on each call, so it gives the combo now in that row even after games have
        // moved.
        const auto form = [&](int row) { return qobject_cast<QComboBox *>(w.t_juegos->cellWidget(row, Tf_programa::Prizes)); };
        QCOMPARE(shown(0), QStringLiteral("20 75 5 - -"));
        QCOMPARE(shown(1), QStringLiteral("- - - 100,00 400,00"));
        // `shown` hides the text of locked cells behind "-", so their being blank is checked
        // separately.
        QCOMPARE(w.t_juegos->item(0, Tf_programa::LineFixed)->text(), QString());
        QCOMPARE(w.t_juegos->item(1, Tf_programa::Line)->text(), QString());

        form(0)->setCurrentIndex(1);
        QCOMPARE(shown(0), QStringLiteral("- - - 0,00 0,00"));
        form(0)->setCurrentIndex(0);
        QCOMPARE(shown(0), QStringLiteral("20 75 5 - -"));

        w.t_juegos->setCurrentCell(1, 0);
        w.b_subir->click();
        QCOMPARE(shown(0), QStringLiteral("- - - 100,00 400,00"));
        QCOMPARE(shown(1), QStringLiteral("20 75 5 - -"));
        // After the move, the combo must act on its new row and not on the one where it was
        // created.
        form(1)->setCurrentIndex(1);
        QCOMPARE(shown(1), QStringLiteral("- - - 0,00 0,00"));
        // Back to the split form, or the OK below would keep "Primera" with fixed prizes of 0.
        form(1)->setCurrentIndex(0);

        w.buttons->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialogs.log, QStringList());
        const Programme kept = w.programme();
        QCOMPARE(kept.size(), 2);
        QVERIFY(Same(kept.at(0), special));
        QVERIFY(Same(kept.at(1), SplitGame("Primera", 1.5, 20, 75, 5)));
    }

    // Each button of the window answers its own Alt key, in Spanish.
    void noKeyUsedTwice()
    {
        // Comes before the window is built, so that its standard buttons get their Spanish texts
        // and keys.
        if (!InstallQtSpanish())
            QSKIP("Qt's Spanish translation is not installed: the standard buttons speak English");
        testing::FakeDialogs dialogs;
        Tf_programa w(Programme{SplitGame("Primera", 1, 20, 75, 5)}, dialogs);
        QMap<QChar, QString> keys;
        for (const QAbstractButton *button : w.findChildren<QAbstractButton *>()) {
            const QString text = button->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            // Skips buttons with no key, including those without text, and an "&" with nothing
            // after it.
            if (amp < 0 || amp + 1 >= text.size())
                continue;
            // Alt keys ignore case, so "&A" and "&a" count as the same key.
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(QStringLiteral("Alt+%1: «%2» and «%3»").arg(key, keys.value(key), text)));
            keys.insert(key, text);
        }
        // Without a minimum, the test would also pass if no button had a key at all.
        QVERIFY2(keys.size() >= 6, qPrintable(QStringList(keys.values()).join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestPrograma)
#include "tst_programa.moc"
