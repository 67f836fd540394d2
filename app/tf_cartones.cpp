/*
 * Lets the operator make, remove and print series of cards and enter the cards sold for a game.
 * showSeries fills the table and both series choices from the store and then calls c_serieChange
 * and c_vserieChange, which set the limits of the number fields for the series chosen. Both ways
 * of printing meet in printTo, and both ways of adding cards in addToSale. The sale lives in
 * m_sale, a copy of the one passed in; this code changes it in memory and never writes it to the
 * store, while series are added and removed there at once.
 */
#include "app/tf_cartones.h"

#include "session/eveningsettings.h"

#include "cards/cardfiles.h"
#include "cards/sale.h"
#include "cards/series.h"
#include "common/dialogs.h"
#include "common/filewrite.h"
#include "common/outsidetext.h"
#include "widgets/handlerguard.h"
#include "widgets/numberrules.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zq {

using namespace zq::cards;

namespace {

// Makes a read-only table with no rows, where a click selects one whole row. Callers set the row
// count themselves before they fill it.
QTableWidget *Table(const QStringList &titles, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(titles.size()), parent);
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

// The row must exist already, since a QTableWidget drops no item into a row beyond its count. The
// table owns the items and deletes the ones they replace.
void SetRow(QTableWidget *table, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
}

QString SeriesDate(const CardSeries &series)
{
    return series.created.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

Tf_cartones::Tf_cartones(GameStore &store, Dialogs &dialogs, const CardSale &sale, QWidget *parent,
                         FileSeams seams)
    : QDialog(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_seams(std::move(seams))
    , m_sale(sale)
{
    setObjectName(QStringLiteral("f_cartones"));
    setWindowTitle(QStringLiteral("Cartones"));
    // Creates the widgets that the connections below use, so it has to come first.
    setUpLayout();
    GuardedConnect(b_crear, &QPushButton::clicked, this, &Tf_cartones::b_crearClick);
    GuardedConnect(b_squitar, &QPushButton::clicked, this, &Tf_cartones::b_squitarClick);
    GuardedConnect(c_serie, &QComboBox::currentIndexChanged, this, &Tf_cartones::c_serieChange);
    GuardedConnect(b_pdf, &QPushButton::clicked, this, &Tf_cartones::b_pdfClick);
    GuardedConnect(b_imprimir, &QPushButton::clicked, this, &Tf_cartones::b_imprimirClick);
    GuardedConnect(c_vserie, &QComboBox::currentIndexChanged, this, &Tf_cartones::c_vserieChange);
    GuardedConnect(b_vanadir, &QPushButton::clicked, this, &Tf_cartones::b_vanadirClick);
    GuardedConnect(e_vleido, &QLineEdit::returnPressed, this, &Tf_cartones::e_vleidoEnter);
    GuardedConnect(b_vquitar, &QPushButton::clicked, this, &Tf_cartones::b_vquitarClick);
    connect(b_cerrar, &QPushButton::clicked, this, &QDialog::accept);
    // The first fill reads the store outside of any click, so it gets its own Guard in place of
    // the one GuardedConnect gives the handlers.
    Guard([this] {
        showSeries(0);
        showSale();
    });
}

void Tf_cartones::setUpLayout()
{
    // Wide enough for six digits.
    const auto number = [this](QWidget *parent) {
        // Seven digits plus 40 pixels, one digit more than the fields need.
        auto *box = new QSpinBox(parent);
        box->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 40);
        return box;
    };
    auto *page = new QVBoxLayout(this);

    auto *seriesBox = new QGroupBox(QStringLiteral("Series"), this);
    auto *seriesLayout = new QVBoxLayout(seriesBox);
    t_series = Table({QStringLiteral("Serie"), QStringLiteral("Fecha"), QStringLiteral("Tiras"),
                      QStringLiteral("Cartones"), QStringLiteral("Nombre")},
                     seriesBox);
    seriesLayout->addWidget(t_series);
    auto *newRow = new QHBoxLayout;
    newRow->addWidget(new QLabel(QStringLiteral("Nueva serie de"), seriesBox));
    e_tiras = number(seriesBox);
    e_tiras->setRange(1, MostStrips);
    e_tiras->setValue(100);
    newRow->addWidget(e_tiras);
    newRow->addWidget(new QLabel(QStringLiteral("tiras. Nombre:"), seriesBox));
    e_nombre = new QLineEdit(seriesBox);
    e_nombre->setMaxLength(MaxSeriesName);
    newRow->addWidget(e_nombre, 1);
    b_crear = new QPushButton(QStringLiteral("Crear serie"), seriesBox);
    newRow->addWidget(b_crear);
    b_squitar = new QPushButton(QStringLiteral("Quitar serie"), seriesBox);
    b_squitar->setToolTip(QStringLiteral("Quita la serie elegida, si nunca se vendió un cartón suyo"));
    newRow->addWidget(b_squitar);
    seriesLayout->addLayout(newRow);
    page->addWidget(seriesBox);

    auto *printBox = new QGroupBox(QStringLiteral("Imprimir tiras"), this);
    auto *printLayout = new QVBoxLayout(printBox);
    auto *printRow = new QHBoxLayout;
    printRow->addWidget(new QLabel(QStringLiteral("Serie"), printBox));
    c_serie = new QComboBox(printBox);
    printRow->addWidget(c_serie, 1);
    printRow->addWidget(new QLabel(QStringLiteral("tiras"), printBox));
    e_desde = number(printBox);
    printRow->addWidget(e_desde);
    printRow->addWidget(new QLabel(QStringLiteral("a"), printBox));
    e_hasta = number(printBox);
    printRow->addWidget(e_hasta);
    b_pdf = new QPushButton(QStringLiteral("PDF..."), printBox);
    printRow->addWidget(b_pdf);
    b_imprimir = new QPushButton(QStringLiteral("Imprimir..."), printBox);
    printRow->addWidget(b_imprimir);
    printLayout->addLayout(printRow);
    pb_progreso = new QProgressBar(printBox);
    // A range of 0 to 1 keeps the bar empty and still; with 0 to 0 Qt would show it as busy. The
    // empty format hides the text until printTo sets one.
    pb_progreso->setRange(0, 1);
    pb_progreso->setValue(0);
    pb_progreso->setFormat(QString());
    printLayout->addWidget(pb_progreso);
    page->addWidget(printBox);

    auto *saleBox = new QGroupBox(QStringLiteral("Cartones vendidos para la partida"), this);
    auto *saleLayout = new QVBoxLayout(saleBox);
    auto *saleRow = new QHBoxLayout;
    saleRow->addWidget(new QLabel(QStringLiteral("Serie"), saleBox));
    c_vserie = new QComboBox(saleBox);
    saleRow->addWidget(c_vserie, 1);
    saleRow->addWidget(new QLabel(QStringLiteral("cartones"), saleBox));
    e_vprimero = number(saleBox);
    saleRow->addWidget(e_vprimero);
    saleRow->addWidget(new QLabel(QStringLiteral("a"), saleBox));
    e_vultimo = number(saleBox);
    saleRow->addWidget(e_vultimo);
    b_vanadir = new QPushButton(QStringLiteral("Añadir"), saleBox);
    saleRow->addWidget(b_vanadir);
    saleLayout->addLayout(saleRow);
    auto *readRow = new QHBoxLayout;
    auto *readLabel = new QLabel(QStringLiteral("Último cartón &vendido (número o código leído):"), saleBox);
    readRow->addWidget(readLabel);
    e_vleido = new QLineEdit(saleBox);
    e_vleido->setMaxLength(40);
    e_vleido->setToolTip(QStringLiteral("Escriba el número del último cartón vendido, o léalo con el lector, y pulse "
                                        "Intro: se añaden los cartones desde el siguiente al último vendido."));
    readLabel->setBuddy(e_vleido);
    readRow->addWidget(e_vleido, 1);
    saleLayout->addLayout(readRow);
    t_venta = Table({QStringLiteral("Serie"), QStringLiteral("Primer cartón"), QStringLiteral("Último cartón"),
                     QStringLiteral("Cartones")},
                    saleBox);
    saleLayout->addWidget(t_venta);
    auto *saleFoot = new QHBoxLayout;
    l_vtotal = new QLabel(saleBox);
    saleFoot->addWidget(l_vtotal, 1);
    b_vquitar = new QPushButton(QStringLiteral("Quitar"), saleBox);
    saleFoot->addWidget(b_vquitar);
    saleLayout->addLayout(saleFoot);
    page->addWidget(saleBox);

    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    b_cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    foot->addWidget(b_cerrar);
    page->addLayout(foot);
    resize(760, 640);

    // Enter in a field presses no button: none of them is the default, since
    // each makes, removes or prints something.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        // Buttons inside a QDialog are autoDefault from the start, so clearing the default alone
        // would not keep Enter from pressing one. With both off, Enter in e_vleido only raises
        // returnPressed. The loop has to stay after the last button is made.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// The series in the table and in both choices; `select` is the one to choose
// (0 for the newest).
void Tf_cartones::showSeries(int select)
{
    const QList<CardSeries> all = m_store.series().list();
    t_series->setRowCount(int(all.size()));
    // Filling a combo box changes its current index, the first addItem included, and the handlers
    // would run on half-filled lists. They are held back here and called by hand at the end, once
    // for each choice.
    const QSignalBlocker blockPrint(c_serie);
    const QSignalBlocker blockSale(c_vserie);
    c_serie->clear();
    c_vserie->clear();
    for (int row = 0; row < all.size(); ++row) {
        const CardSeries &series = all.at(row);
        // A name longer than the window takes (made by an older zovev-cartones)
        // is cut, so the window keeps its width.
        const QString name = series.name.size() > MaxSeriesName
                                 ? series.name.left(MaxSeriesName - 1) + QChar(0x2026)
                                 : series.name;
        // A cut name has MaxSeriesName - 1 characters and the ellipsis, exactly MaxSeriesName in
        // all. Only the display is cut; the stored name stays whole.
        SetRow(t_series, row,
               {QString::number(series.number), SeriesDate(series), QString::number(series.strips),
                QString::number(series.cards()), Isolated(name)});
        const QString label = name.isEmpty() ? QStringLiteral("%1 (%2 tiras)").arg(series.number).arg(series.strips)
                                             : QStringLiteral("%1 %2 (%3 tiras)")
                                                   .arg(series.number)
                                                   .arg(Isolated(name))
                                                   .arg(series.strips);
        // The series number goes along as the item's data. chosenSeries and the searches with
        // findData depend on it, so the label can change freely.
        c_serie->addItem(label, series.number);
        c_vserie->addItem(label, series.number);
    }
    // The newest is taken to be the last of the list, which relies on the store's order. With no
    // series the index is -1, and nothing is chosen.
    const int index = select > 0 ? c_serie->findData(select) : int(all.size()) - 1;
    c_serie->setCurrentIndex(index);
    c_vserie->setCurrentIndex(index);
    // Without a series these controls have nothing to act on. b_crear is left out on purpose of
    // this list, as it is the way to get the first one.
    for (QWidget *control : std::initializer_list<QWidget *>{c_serie, e_desde, e_hasta, b_pdf, b_imprimir, c_vserie,
                                                           e_vprimero, e_vultimo, e_vleido, b_vanadir, b_squitar})
        control->setEnabled(!all.isEmpty());
    c_serieChange();
    c_vserieChange();
}

std::optional<CardSeries> Tf_cartones::chosenSeries(const QComboBox *box)
{
    // The index is -1 when the list is empty. Otherwise the series is looked up in the store again
    // and may still come back empty, so callers test the result.
    if (box->currentIndex() < 0)
        return std::nullopt;
    return m_store.series().find(box->currentData().toInt());
}

void Tf_cartones::c_serieChange()
{
    const std::optional<CardSeries> series = chosenSeries(c_serie);
    // With no series both fields get the range 0 to 0. With 4 strips they offer 1 to 4, and with
    // 100 strips 1 to 10, so a first print stays short.
    const int strips = series ? series->strips : 0;
    e_desde->setRange(std::min(1, strips), strips);
    e_hasta->setRange(std::min(1, strips), strips);
    e_desde->setValue(std::min(1, strips));
    e_hasta->setValue(std::min(strips, 10));
}

void Tf_cartones::c_vserieChange()
{
    const std::optional<CardSeries> series = chosenSeries(c_vserie);
    const int cards = series ? series->cards() : 0;
    e_vprimero->setRange(std::min(1, cards), cards);
    e_vultimo->setRange(std::min(1, cards), cards);
    if (!series)
        return;
    // The sale follows on from the last card sold; a series sold out shows
    // its first card, which the sale then refuses with the game that sold it.
    const int next = NextCardToSell(*series, m_store.series().soldRanges(series->number), m_sale, reusable());
    // Both fields start on the same card, so adding without touching them sells just that one.
    // e_vleidoEnter takes its first card from e_vprimero: if the next card is 41 and the operator
    // types 60, the range is 41 to 60.
    e_vprimero->setValue(std::max(next, 1));
    e_vultimo->setValue(std::max(next, 1));
}

bool Tf_cartones::reusable()
{
    // Read from the store on each call and not kept, so the answer follows the setting as it
    // stands.
    return ReusableCards(m_store.settings());
}

void Tf_cartones::b_crearClick()
{
    // Only for the question: one above the highest number known, so 6 when the hall has 1, 2 and
    // 5. The number that counts is the one add returns, and that one is selected afterwards.
    int next = 1;
    for (const CardSeries &known : m_store.series().list())
        next = std::max(next, known.number + 1);
    if (!m_dialogs.confirmNoByDefault(QStringLiteral("Crear serie"),
                                      QStringLiteral("¿Crear la serie %1 con %2 tiras?").arg(next).arg(e_tiras->value())))
        return;
    CardSeries series;
    series.strips = e_tiras->value();
    series.name = e_nombre->text().trimmed();
    // Kept to the second, as the store writes it.
    const QDateTime now = m_seams.now();
    series.created = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // The key and the rest of the record are set before add, which is handed the series complete.
    // The number is the one thing filled in from its answer.
    series.key = NewSeriesKey();
    series.number = m_store.series().add(series);
    e_nombre->clear();
    showSeries(series.number);
}

void Tf_cartones::b_squitarClick()
{
    // The series to remove is the one in the choice for printing; the row selected in the table
    // plays no part.
    const std::optional<CardSeries> series = chosenSeries(c_serie);
    if (!series)
        return;
    if (!m_dialogs.confirmNoByDefault(QStringLiteral("Quitar serie"),
                                      QStringLiteral("¿Quitar la serie %1? Sus cartones dejan de existir para el programa.")
                                          .arg(series->number)))
        return;
    // The sale being entered here counts as sold, though not yet kept.
    for (const CardRange &range : m_sale) {
        if (range.series == series->number) {
            m_dialogs.notice(QStringLiteral("La serie %1 no se puede quitar: tiene cartones en la venta de esta partida.")
                                 .arg(series->number));
            return;
        }
    }
    // A refusal by the store comes as a StoreError and is shown in its own words. The return
    // leaves the lists as they were, since nothing was removed.
    try {
        m_store.series().remove(series->number);
    } catch (const StoreError &error) {
        m_dialogs.notice(error.message());
        return;
    }
    // The removed series may have been the one shown in either choice, so both are filled again
    // and moved to the newest one left.
    showSeries(0);
    showSale();
}

// Prints the strips set in e_desde and e_hasta to a PDF or a printer alike. On failure it returns
// false with the reason in `error`, and the caller tells the operator.
bool Tf_cartones::printTo(QPagedPaintDevice &device, const CardSeries &series, QString &error)
{
    const StripRange range{e_desde->value(), e_hasta->value()};
    // Each field keeps within the series, but nothing ties the two together: 8 to 3 can be
    // entered. The range is therefore checked before anything goes to the device.
    const QString problem = RangeProblem(series, range);
    if (!problem.isEmpty()) {
        error = problem;
        return false;
    }
    // One step of the bar is one strip, so %v and %m in the format read as strips done and strips
    // in all.
    pb_progreso->setRange(0, range.count());
    pb_progreso->setValue(0);
    pb_progreso->setFormat(QStringLiteral("%v de %m tiras"));
    return PrintStrips(device, series, range, PrintHeading{HallName(m_store)}, [this](int done) {
        pb_progreso->setValue(done);
        // The bar is painted; the window takes no clicks until the work is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }, &error);
}

void Tf_cartones::b_pdfClick()
{
    const std::optional<CardSeries> series = chosenSeries(c_serie);
    if (!series)
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // For series 3 and strips 1 to 10 the name offered is "serie-3-tiras-1-10.pdf".
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("serie-%1-tiras-%2-%3.pdf").arg(series->number).arg(e_desde->value()).arg(e_hasta->value()));
    const QString path = m_seams.saveFileName(this, QStringLiteral("Guardar las tiras en PDF"), suggested,
                                              QStringLiteral("Archivos PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Written under another name and put in place whole.
    QString error;
    // Two reasons can come back. printTo puts its own in the captured `error`, and WriteWholeFile
    // returns `failure`; the text parameter it offers the lambda stays unused.
    const QString failure = WriteWholeFile(path, [&](QIODevice &file, QString &) {
        // Local to the lambda, so the PDF writer is finished and gone before WriteWholeFile goes
        // on with the file.
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Serie %1, tiras %2-%3").arg(series->number).arg(e_desde->value()).arg(e_hasta->value()));
        pdf.setCreator(QStringLiteral("Zovev Quelva"));
        return printTo(pdf, *series, error);
    });
    // The printing problem goes first because it is the cause: the file failed only since its
    // contents did, and one notice is enough.
    if (!error.isEmpty())
        m_dialogs.notice(error);
    else if (!failure.isEmpty())
        m_dialogs.notice(QStringLiteral("No se pudo escribir %1\r(%2).").arg(QDir::toNativeSeparators(path), failure));
}

void Tf_cartones::b_imprimirClick()
{
    const std::optional<CardSeries> series = chosenSeries(c_serie);
    if (!series)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Serie %1").arg(series->number));
    // The printer is passed by reference and comes back set up as the operator chose. False means
    // no printer was chosen, and nothing is printed.
    if (!m_seams.choosePrinter(this, printer))
        return;
    QString error;
    if (!printTo(printer, *series, error))
        m_dialogs.notice(error);
}

void Tf_cartones::b_vanadirClick()
{
    const std::optional<CardSeries> series = chosenSeries(c_vserie);
    if (!series)
        return;
    // The two numbers go on as they stand; addToSale does the judging.
    addToSale(*series, CardRange{series->number, e_vprimero->value(), e_vultimo->value()});
}

// The last card sold, as a number of the series chosen or as a card's
// identifier (which names its series): the cards from the first one shown up
// to it join the sale.
void Tf_cartones::e_vleidoEnter()
{
    const QString typed = e_vleido->text().trimmed();
    if (typed.isEmpty())
        return;
    std::optional<CardSeries> series = chosenSeries(c_vserie);
    // Stays 0 when the text is neither a number nor an identifier. A number too large for an int
    // also becomes 0 in toInt, and both cases end in the refusal of cards below 1 further down.
    int card = 0;
    if (AllAsciiDigits(typed)) {
        card = typed.toInt();
    } else if (const std::optional<CardId> id = ParseCardId(typed)) {
        // A card of another series switches the choice to it. That change runs c_vserieChange,
        // which moves e_vprimero to the next card of the new series, so the range built at the end
        // starts in the right series.
        if (!series || series->number != id->series) {
            const int index = c_vserie->findData(id->series);
            if (index < 0) {
                m_dialogs.notice(QStringLiteral("La sala no tiene la serie %1 (%2).").arg(id->series).arg(typed));
                return;
            }
            c_vserie->setCurrentIndex(index);
            series = chosenSeries(c_vserie);
        }
        card = id->card;
    }
    if (!series)
        return;
    if (card < 1 || card > series->cards()) {
        m_dialogs.notice(QStringLiteral("\"%1\" no es un cartón de la serie %2, que tiene los cartones 1 a %3.")
                             .arg(typed)
                             .arg(series->number)
                             .arg(series->cards()));
        e_vleido->selectAll();
        return;
    }
    // The field is emptied only when the cards joined the sale, ready for the next reading. After
    // a refusal the text stays selected, and the next reading replaces it.
    if (addToSale(*series, CardRange{series->number, e_vprimero->value(), card}))
        e_vleido->clear();
    else
        e_vleido->selectAll();
}

// The one place where cards join the sale. It returns false, with the reason already told, when
// the range is refused, and m_sale is then unchanged.
bool Tf_cartones::addToSale(const CardSeries &series, const CardRange &range)
{
    QString refusal = RangeRefusal(m_sale, range, series);
    // The check against the sale and the series above is made in every hall; the one against
    // earlier games only where cards are sold once. It runs only if the first found nothing, so at
    // most one reason is told.
    if (refusal.isEmpty() && !reusable())
        refusal = SoldBeforeRefusal(range, m_store.series().soldRanges(series.number));
    if (!refusal.isEmpty()) {
        m_dialogs.notice(refusal);
        return false;
    }
    // The append comes before both refreshes, because c_vserieChange works out the next card from
    // m_sale and would otherwise offer the cards just added.
    m_sale.append(range);
    showSale();
    c_vserieChange();
    return true;
}

void Tf_cartones::b_vquitarClick()
{
    // The row serves directly as the index in m_sale, which holds because showSale writes the
    // ranges in their order and the table is not sorted. It is -1 when no row is current.
    const int row = t_venta->currentRow();
    if (row < 0 || row >= m_sale.size())
        return;
    m_sale.removeAt(row);
    showSale();
    // Cards taken out of the sale can be offered again, so the first card shown is worked out
    // anew.
    c_vserieChange();
}

void Tf_cartones::showSale()
{
    // Setting the count first makes room for new rows and drops those left over after a removal.
    t_venta->setRowCount(int(m_sale.size()));
    int total = 0;
    for (int row = 0; row < m_sale.size(); ++row) {
        const CardRange &range = m_sale.at(row);
        SetRow(t_venta, row,
               {QString::number(range.series), QString::number(range.first), QString::number(range.last),
                QString::number(range.count())});
        total += range.count();
    }
    // An empty sale is a valid state and not an error: the label then tells the operator that the
    // number of cards is typed by hand.
    l_vtotal->setText(m_sale.isEmpty()
                          ? QStringLiteral("Sin venta: el número de cartones se escribe a mano.")
                          : QStringLiteral("Total vendido: %1 cartones").arg(total));
    b_vquitar->setEnabled(!m_sale.isEmpty());
}

} // namespace zq
