/*
 * Edits an evening's list of games in a table, one row per game, and hands back a new list only
 * when every row passes. While the dialog is open the table itself holds the edits: the stored
 * programme fills the rows once and is replaced once, when OK succeeds. showGame turns a game into
 * cells and readGame turns cells back into a game. Which prize cells can be typed in follows the
 * row's choice box, so showPrizeForm must run after a row is filled and whenever that choice
 * changes.
 */
#include "app/tf_programa.h"

#include "common/dialogs.h"
#include "game/money.h"
#include "widgets/handlerguard.h"
#include "widgets/numberrules.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace zq {

namespace {

using evening::ProgrammeGame;

// The columns' titles, which are also the fields the programme's checks name.
const QStringList Titles{QStringLiteral("Nombre"),       QStringLiteral("Valor Cartón"), QStringLiteral("Reparto"),
                         QStringLiteral("% Linea"),      QStringLiteral("% Zovev"),      QStringLiteral("% Caja"),
                         QStringLiteral("Premio Linea"), QStringLiteral("Premio Zovev"), QStringLiteral("Bote")};

// The box is made without a parent; showGame hands it to setCellWidget, which makes the table its
// owner.
QComboBox *Choice(const QStringList &items, int current)
{
    auto *box = new QComboBox;
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

// The order matters: index 1 means fixed prizes in showGame, fixedPrizes and readGame, and index 1
// of BoteWords means the bote plays.
const QStringList PrizeWords{QStringLiteral("Porcentajes"), QStringLiteral("Premios fijos")};
const QStringList BoteWords{QStringLiteral("No"), QStringLiteral("Sí")};

} // namespace

Tf_programa::Tf_programa(const evening::Programme &programme, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_programme(programme)
{
    setWindowTitle(QStringLiteral("Programa de la sesión - Video Zovev Quelva"));
    t_juegos = new QTableWidget(0, Columns, this);
    t_juegos->setHorizontalHeaderLabels(Titles);
    t_juegos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t_juegos->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    t_juegos->setSelectionBehavior(QAbstractItemView::SelectRows);
    t_juegos->setSelectionMode(QAbstractItemView::SingleSelection);
    t_juegos->setMinimumSize(860, 320);

    b_anadir = new QPushButton(QStringLiteral("Añadir &juego"), this);
    b_quitar = new QPushButton(QStringLiteral("&Quitar juego"), this);
    b_subir = new QPushButton(QStringLiteral("S&ubir"), this);
    b_bajar = new QPushButton(QStringLiteral("&Bajar"), this);
    // Push buttons in a dialog are auto-default, so Enter could press one of these instead of OK.
    for (QPushButton *button : {b_anadir, b_quitar, b_subir, b_bajar})
        button->setAutoDefault(false);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *help = new QLabel(QStringLiteral("Cada juego toma su valor de cartón y su reparto al pulsar \"Nuevo\"; "
                                           "los datos se pueden cambiar antes de \"Jugar!\". "
                                           "Sin juegos, el programa no propone nada."),
                            this);
    help->setWordWrap(true);
    auto *row = new QHBoxLayout;
    for (QPushButton *button : {b_anadir, b_quitar, b_subir, b_bajar})
        row->addWidget(button);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(t_juegos, 1);
    layout->addLayout(row);
    layout->addWidget(buttons);

    GuardedConnect(b_anadir, &QPushButton::clicked, this, &Tf_programa::b_anadirClick);
    GuardedConnect(b_quitar, &QPushButton::clicked, this, &Tf_programa::b_quitarClick);
    GuardedConnect(b_subir, &QPushButton::clicked, this, &Tf_programa::b_subirClick);
    GuardedConnect(b_bajar, &QPushButton::clicked, this, &Tf_programa::b_bajarClick);
    GuardedConnect(buttons, &QDialogButtonBox::accepted, this, &Tf_programa::b_okClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    t_juegos->setRowCount(int(m_programme.size()));
    for (int i = 0; i < m_programme.size(); ++i)
        showGame(i, m_programme.at(i));
}

void Tf_programa::showGame(int row, const ProgrammeGame &game)
{
    const auto text = [&](int column, const QString &value) {
        t_juegos->setItem(row, column, new QTableWidgetItem(value));
    };
    text(Name, game.name);
    text(Price, FormatAmount(game.price));
    QComboBox *form = Choice(PrizeWords, game.prizes == ProgrammeGame::Prizes::Fixed ? 1 : 0);
    t_juegos->setCellWidget(row, Prizes, form);
    // A game of fixed prizes plays no percentages: they are kept as 0.
    const bool fixed = game.prizes == ProgrammeGame::Prizes::Fixed;
    text(Line, QString::number(fixed ? 0 : game.plin));
    text(Bingo, QString::number(fixed ? 0 : game.pbin));
    text(House, QString::number(fixed ? 0 : game.pcaja));
    text(LineFixed, FormatAmount(game.lineFixed));
    text(BingoFixed, FormatAmount(game.bingoFixed));
    t_juegos->setCellWidget(row, Bote, Choice(BoteWords, game.bote ? 1 : 0));
    // Runs last because it reads the choice box and skips cells that have no item yet. New items
    // are editable, so the unused form is blanked and the other stays as written.
    showPrizeForm(row);
    // Rows move and go: the row is the one that holds this choice when it changes.
    connect(form, &QComboBox::currentIndexChanged, this, [this, form] {
        for (int r = 0; r < t_juegos->rowCount(); ++r) {
            if (t_juegos->cellWidget(r, Prizes) == form)
                showPrizeForm(r);
        }
    });
}

bool Tf_programa::fixedPrizes(int row) const
{
    const auto *box = qobject_cast<QComboBox *>(t_juegos->cellWidget(row, Prizes));
    return box && box->currentIndex() == 1;
}

void Tf_programa::showPrizeForm(int row)
{
    const bool fixed = fixedPrizes(row);
    for (const int column : {int(Line), int(Bingo), int(House), int(LineFixed), int(BingoFixed)}) {
        QTableWidgetItem *item = t_juegos->item(row, column);
        if (!item)
            continue;
        // True when the column belongs to the chosen form. With fixed prizes, Line gives true ==
        // false, so it is unused, and LineFixed gives true == true; with percentages the two
        // results swap.
        const bool used = fixed == (column == LineFixed || column == BingoFixed);
        const bool editable = item->flags().testFlag(Qt::ItemIsEditable);
        // The editable flag doubles as the record of the cell's present state. Without this test,
        // a second call with the same choice would store the emptied text over the kept value.
        if (used && !editable) {
            item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsEnabled);
            item->setText(item->data(Qt::UserRole).toString());
        } else if (!used && editable) {
            // Saved before the text is cleared, and in the item's own data, so it travels with the
            // item when moveRow swaps rows.
            item->setData(Qt::UserRole, item->text());
            item->setText(QString());
            item->setFlags(item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled));
        }
    }
}

void Tf_programa::refuse(int row, int column, const QString &message)
{
    // The message goes in last because it may quote what was typed: a later arg() would take a
    // "%1" in it as a place marker.
    m_dialogs.notice(QStringLiteral("Juego %1 del programa: %2").arg(row + 1).arg(message));
    t_juegos->setCurrentCell(row, column);
    t_juegos->setFocus(Qt::OtherFocusReason);
}

// Stops at the first cell that cannot be read, so after false `game` is only partly filled and
// must not be used. Amounts are read before percentages, which decides the cell reported first.
bool Tf_programa::readGame(int row, ProgrammeGame &game, bool tell)
{
    const auto cell = [&](int column) {
        const QTableWidgetItem *item = t_juegos->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    const auto choice = [&](int column) {
        const auto *box = qobject_cast<QComboBox *>(t_juegos->cellWidget(row, column));
        return box ? box->currentIndex() : 0;
    };
    game.name = cell(Name);
    game.prizes = choice(Prizes) == 1 ? ProgrammeGame::Prizes::Fixed : ProgrammeGame::Prizes::Split;
    game.bote = choice(Bote) == 1;
    // The form the game does not use is kept as 0, whatever its cells held.
    const bool fixed = game.prizes == ProgrammeGame::Prizes::Fixed;
    game.lineFixed = game.bingoFixed = 0;
    game.plin = game.pbin = game.pcaja = 0;
    std::vector<std::pair<int, double *>> amountCells{{int(Price), &game.price}};
    if (fixed)
        amountCells.insert(amountCells.end(), {{int(LineFixed), &game.lineFixed}, {int(BingoFixed), &game.bingoFixed}});
    const AmountLimits amounts{1e13, false};
    for (const auto &[column, target] : amountCells) {
        const std::optional<double> amount = ReadAmount(cell(column), amounts, QLocale());
        if (!amount) {
            if (tell)
                refuse(row, column, QStringLiteral("«%1» no es un importe (%2).").arg(Titles.at(column), cell(column)));
            return false;
        }
        *target = RoundToCent(*amount);
    }
    const std::vector<std::pair<int, int *>> percentageCells{
        {int(Line), &game.plin}, {int(Bingo), &game.pbin}, {int(House), &game.pcaja}};
    // A fixed game skips the percentage cells, which showPrizeForm has emptied. Each value's own
    // range is tested here, not what the three add up to.
    for (const auto &[column, target] : fixed ? std::vector<std::pair<int, int *>>{} : percentageCells) {
        const std::optional<int> percentage = ReadWhole(cell(column), {0, 100});
        if (!percentage) {
            if (tell)
                refuse(row, column,
                   QStringLiteral("«%1» debe ser un número entero entre 0 y 100 (%2).").arg(Titles.at(column), cell(column)));
            return false;
        }
        *target = *percentage;
    }
    return true;
}

void Tf_programa::b_okClick()
{
    // Games gather in a local list, so a refusal leaves m_programme untouched. An empty table
    // skips the loop and is accepted as a programme without games.
    evening::Programme read;
    for (int row = 0; row < t_juegos->rowCount(); ++row) {
        ProgrammeGame game;
        if (!readGame(row, game, true))
            return;
        const evening::FieldError error = evening::CheckProgrammeGame(game);
        if (!error.ok()) {
            // Titles has the same order as the Column enum, so a title's index is its column:
            // "Reparto" is at 2, which is Prizes. A field that is not a title gives -1, raised to
            // 0, the name column.
            refuse(row, std::max(0, int(Titles.indexOf(error.field))), error.message);
            return;
        }
        game.name = game.name.trimmed();
        read.append(game);
    }
    m_programme = read;
    accept();
}

void Tf_programa::b_anadirClick()
{
    const int row = t_juegos->rowCount();
    t_juegos->insertRow(row);
    ProgrammeGame game;
    game.name = QStringLiteral("Juego %1").arg(row + 1);
    // A new game starts as the one before it, as programmes mostly repeat.
    ProgrammeGame before;
    // Tries the last row without messages; if one of its cells cannot be read, the new game keeps
    // its defaults and its numbered name.
    if (row > 0 && readGame(row - 1, before, false)) {
        before.name = game.name;
        game = before;
    }
    showGame(row, game);
    t_juegos->setCurrentCell(row, Name);
    t_juegos->editItem(t_juegos->item(row, Name));
}

void Tf_programa::b_quitarClick()
{
    const int row = t_juegos->currentRow();
    if (row >= 0)
        t_juegos->removeRow(row);
}

void Tf_programa::moveRow(int from, int to)
{
    // Covers the first row going up, the last going down, and no current row, where `from` is -1.
    if (from < 0 || to < 0 || from >= t_juegos->rowCount() || to >= t_juegos->rowCount())
        return;
    // Cells of both rows are read as they stand, so nothing typed is lost;
    // each cell moves with what it shows and keeps for its form.
    for (int column = 0; column < Columns; ++column) {
        if (auto *a = qobject_cast<QComboBox *>(t_juegos->cellWidget(from, column))) {
            auto *b = qobject_cast<QComboBox *>(t_juegos->cellWidget(to, column));
            // The swap must not fire the handler connected in showGame: it would run showPrizeForm
            // while the prize cells still belong to the other game, blanking and restoring the
            // wrong ones. The items bring their flags and kept text along.
            const QSignalBlocker quietA(a);
            const QSignalBlocker quietB(b);
            const int index = a->currentIndex();
            a->setCurrentIndex(b->currentIndex());
            b->setCurrentIndex(index);
            continue;
        }
        // takeItem releases an item without deleting it. Both must be out before either goes back,
        // as setItem deletes the item it replaces and refuses one still in a table.
        QTableWidgetItem *a = t_juegos->takeItem(from, column);
        QTableWidgetItem *b = t_juegos->takeItem(to, column);
        t_juegos->setItem(from, column, b);
        t_juegos->setItem(to, column, a);
    }
    // The moved game stays current in the same column, so pressing the button again moves it on.
    t_juegos->setCurrentCell(to, t_juegos->currentColumn() < 0 ? 0 : t_juegos->currentColumn());
}

void Tf_programa::b_subirClick()
{
    moveRow(t_juegos->currentRow(), t_juegos->currentRow() - 1);
}

void Tf_programa::b_bajarClick()
{
    moveRow(t_juegos->currentRow(), t_juegos->currentRow() + 1);
}

} // namespace zq
