#pragma once

#include "widgets/filedialogs.h"
#include "store/gamestore.h"

#include <QDialog>

class QComboBox;
class QPagedPaintDevice;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zq {

class Dialogs;

// The hall's cards: make a series, print a range of its strips (a PDF or a
// printer, with a progress bar), see the series, and enter which cards were
// sold for the game being set up. The file and print dialogs and the clock
// are its seams (the real ones by default).
class Tf_cartones : public QDialog
{
    Q_OBJECT
public:
    // `sale` is the sale of the game in set-up, as entered so far.
    Tf_cartones(GameStore &store, Dialogs &dialogs, const CardSale &sale, QWidget *parent = nullptr,
                FileSeams seams = RealFileSeams());

    // The sale as the operator left it.
    CardSale sale() const { return m_sale; }

    QTableWidget *t_series = nullptr;
    QSpinBox *e_tiras = nullptr;
    QLineEdit *e_nombre = nullptr;
    QPushButton *b_crear = nullptr;
    QPushButton *b_squitar = nullptr;
    QComboBox *c_serie = nullptr;
    QSpinBox *e_desde = nullptr;
    QSpinBox *e_hasta = nullptr;
    QPushButton *b_pdf = nullptr;
    QPushButton *b_imprimir = nullptr;
    QProgressBar *pb_progreso = nullptr;
    QComboBox *c_vserie = nullptr;
    QSpinBox *e_vprimero = nullptr;
    QSpinBox *e_vultimo = nullptr;
    QLineEdit *e_vleido = nullptr; // the last card sold, typed or read by the scanner: Enter adds the range
    QPushButton *b_vanadir = nullptr;
    QPushButton *b_vquitar = nullptr;
    QTableWidget *t_venta = nullptr;
    QLabel *l_vtotal = nullptr;
    QPushButton *b_cerrar = nullptr;

public slots:
    void b_crearClick();
    void b_squitarClick();
    void c_serieChange();
    void b_pdfClick();
    void b_imprimirClick();
    void c_vserieChange();
    void b_vanadirClick();
    void b_vquitarClick();
    void e_vleidoEnter();

private:
    void setUpLayout();
    void showSeries(int select);
    void showSale();
    bool addToSale(const CardSeries &series, const CardRange &range);
    bool reusable();
    std::optional<CardSeries> chosenSeries(const QComboBox *box);
    bool printTo(QPagedPaintDevice &device, const CardSeries &series, QString &error);

    GameStore &m_store;
    Dialogs &m_dialogs;
    FileSeams m_seams;
    CardSale m_sale;
};

} // namespace zq
