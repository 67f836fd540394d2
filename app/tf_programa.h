#pragma once

#include "evening/programme.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zq {

class Dialogs;

// "Programa de la sesión": the ordered games of the hall's evening, each with
// its name for the hall's screen, its card price, and either the split of the
// takings or fixed prizes, and whether the bote plays. Opened with F3. It
// accepts only when every game is sound; the first game refused is named and
// its field chosen. The caller keeps what it accepts.
class Tf_programa : public QDialog
{
    Q_OBJECT
public:
    Tf_programa(const evening::Programme &programme, Dialogs &dialogs, QWidget *parent = nullptr);

    // The programme as the operator left it (read when accepted).
    evening::Programme programme() const { return m_programme; }

    // The table's columns, in order.
    enum Column { Name, Price, Prizes, Line, Bingo, House, LineFixed, BingoFixed, Bote, Columns };

    QTableWidget *t_juegos = nullptr;
    QPushButton *b_anadir = nullptr;
    QPushButton *b_quitar = nullptr;
    QPushButton *b_subir = nullptr;
    QPushButton *b_bajar = nullptr;
    QDialogButtonBox *buttons = nullptr;

public slots:
    void b_anadirClick();
    void b_quitarClick();
    void b_subirClick();
    void b_bajarClick();
    void b_okClick();

private:
    void showGame(int row, const evening::ProgrammeGame &game);
    // The game of a row as typed; false when a cell is no value of its kind,
    // which `tell` has told to the operator with the cell chosen.
    bool readGame(int row, evening::ProgrammeGame &game, bool tell);
    void refuse(int row, int column, const QString &message);
    void moveRow(int from, int to);
    // Shows in a row only the prizes of the form its game uses: the other
    // form's cells are empty and cannot be typed in, and keep what they held
    // for when the form is chosen again.
    void showPrizeForm(int row);
    bool fixedPrizes(int row) const;

    Dialogs &m_dialogs;
    evening::Programme m_programme;
};

} // namespace zq
