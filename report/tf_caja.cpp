#include "report/tf_caja.h"

#include "evening/acta.h"
#include "evening/cents.h"
#include "session/sessionacta.h"
#include "ui_tf_caja.h"

#include "common/dialogs.h"
#include "common/filewrite.h"
#include "widgets/fields.h"
#include "store/gamestore.h"
#include "widgets/handlerguard.h"
#include "widgets/theme.h"
#include "game/money.h"

#include <QColor>
#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmapCache>
#include <QPrinter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zq {

namespace {

const QString DatesMissing = QStringLiteral("Debe llenar los datos de fechas!");

// A4 portrait with margins a home or office printer can reach.
QPageLayout ReportPage()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// The layout gives character heights in pixels; point sizes would change the
// look with the screen's setting, which the application already scales for.
QFont LayoutFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The layout's sizes were drawn around Segoe UI, the user-interface face of
// the desktop it was made on; the usual default faces here are wider and
// would cut the dates in the date fields and in the grid's FECHA column.
QFont DefaultFace(int pixels)
{
    return LayoutFont(QStringLiteral("Segoe UI"), pixels, false);
}

QFont Semibold(int pixels)
{
    return LayoutFont(QStringLiteral("Segoe UI Semibold"), pixels, true);
}

void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// The row indicator at the grid's left: a black arrow on the current row, so
// the operator sees where the grid stands even when the selection is hidden
// by another window.
class RowIndicator : public QHeaderView
{
public:
    explicit RowIndicator(QTableView *view) : QHeaderView(Qt::Vertical, view), m_view(view) {}

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // The style leaves its own clip behind; the arrow goes over it.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        if (logicalIndex != m_view->currentIndex().row())
            return;
        const QPointF c = QRectF(rect).center();
        const qreal h = qMin(rect.width() / 3.0, rect.height() / 4.0);
        const QPointF arrow[] = {{c.x() - h / 2, c.y() - h}, {c.x() + h / 2 + 1, c.y()},
                                 {c.x() - h / 2, c.y() + h}};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(arrow, 3);
        painter->restore();
    }

private:
    QTableView *m_view;
};

} // namespace

// The rows of the last search, read as the grid scrolls to them: the engine
// sums every game found for the count and the total, and the grid asks for
// the rows it shows, a page at a time, so a search over years paints as soon
// as one over a day. Cells are made as the grid asks for them.
class GamesFound : public QAbstractTableModel
{
public:
    // The rows read at the search, then at each step of the grid's scrolling:
    // a screenful and more, so the first paint has them all.
    static constexpr int FirstRows = 64;
    static constexpr int PageRows = 512;

    GamesFound(GameStore &store, QObject *parent) : QAbstractTableModel(parent), m_store(store) {}

    // No search: nothing is read until the next one.
    void clear() { show(noSearch(), {}); }
    void show(const GameSearch &search, FoundGames games)
    {
        beginResetModel();
        m_search = search;
        m_games = std::move(games);
        endResetModel();
    }
    const GameSearch &search() const { return m_search; }
    const FoundGames &games() const { return m_games; }

    // Every game of the search, for the files and the paper.
    void readAll()
    {
        if (!m_search.done)
            readMore(-1);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_games.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(ReportColumns().size());
    }

    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && !m_search.done;
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (parent.isValid())
            return;
        // The view asks from within its own event handling: an error is told
        // here, and the search reads no further.
        Guard([this] {
            try {
                readMore(PageRows);
            } catch (...) {
                m_search.done = true;
                throw;
            }
        });
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
            return QVariant();
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return QVariant();
        return CellText(m_games[index.row()], ReportColumns()[size_t(index.column())]);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical)
            return QVariant(); // the indicator draws itself
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::DisplayRole && section >= 0 && section < columnCount())
            return QString::fromLatin1(ReportColumns()[size_t(section)].title);
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    // Before the first search, or after one that failed, there is nothing
    // to read further: the grid asks as soon as it has a model, even hidden
    // and before the store is open.
    static GameSearch noSearch()
    {
        GameSearch none;
        none.done = true;
        return none;
    }

    void readMore(int rows)
    {
        FoundGames more;
        GameSearch search = m_search;
        m_store.archive().readMoreGames(search, rows, more);
        m_search = search;
        if (more.isEmpty())
            return;
        beginInsertRows(QModelIndex(), int(m_games.size()), int(m_games.size() + more.size()) - 1);
        m_games.append(std::move(more));
        endInsertRows();
    }

    GameStore &m_store;
    GameSearch m_search = noSearch();
    FoundGames m_games;
};

Tf_caja::Tf_caja(GameStore &store, Dialogs &dialogs, QWidget *parent, FileSeams seams, const ThemeRenderer &theme)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Tf_caja>())
    , m_store(store)
    , m_dialogs(dialogs)
    , m_seams(std::move(seams))
    , m_theme(theme)
{
    ui->setupUi(this);
    setUpLayout();
    setUpGrid();
    setUpExports();
    GuardedConnect(ui->b_loc, &QPushButton::clicked, this, &Tf_caja::b_locClick);
    // Enter in a date field searches once the field has taken its text: the
    // focus moves on as Tab would move it, and a date the field refuses
    // keeps the focus there and searches nothing.
    for (DateEdit *field : {ui->fd, ui->fh}) {
        GuardedConnect(field, &QLineEdit::returnPressed, this, [this] {
            ui->b_loc->setFocus(Qt::OtherFocusReason);
            if (ui->b_loc->hasFocus())
                b_locClick();
        });
    }
    ui->fd->setFocus(Qt::OtherFocusReason);
}

Tf_caja::~Tf_caja()
{
    // The style keeps what it draws in Qt's pixmap cache under the colours of
    // each window, and every opening is a new window with colours of its own:
    // kept, an evening of openings would grow the program by some 60 kB each
    // until the cache is full. They go with the window; the main window's
    // are drawn again at its next paint.
    QPixmapCache::clear();
}

void Tf_caja::setUpLayout()
{
    // A fixed border with the close box only: no minimise, no maximise, no help.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(513, 382);

    const QFont labelFont = Semibold(13);
    for (QLabel *label : {ui->fd_label, ui->fh_label, ui->tcaja_label, ui->Label1, ui->can})
        label->setFont(labelFont);
    SetTextColour(ui->fd_label, m_theme.colour(swatch::CajaDateLabel));
    SetTextColour(ui->fh_label, m_theme.colour(swatch::CajaDateLabel));
    SetTextColour(ui->tcaja_label, m_theme.colour(swatch::CajaTotalLabel));

    for (DateEdit *field : {ui->fd, ui->fh}) {
        field->setFont(DefaultFace(21));
        field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        field->setButtonWidth(34);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setDialogs(&m_dialogs);
    }
    ui->fd->bindLabel(ui->fd_label, LabelPlace::Above, 2);
    ui->fh->bindLabel(ui->fh_label, LabelPlace::Above, 2);

    ui->tcaja->setFont(Semibold(19));
    ui->tcaja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->tcaja->setReadOnly(true);
    ui->tcaja->setDialogs(&m_dialogs);
    ui->tcaja->bindLabel(ui->tcaja_label, LabelPlace::Above, 3);
    ui->tcaja->setValue(0);

    ui->b_loc->setFont(labelFont);
    ui->b_loc->setIcon(theme::Icon(QLatin1String(theme::element::Magnifier)));
    ui->b_loc->setIconSize(QSize(32, 32));
    // Enter in a date field must not search before the field has taken its text.
    ui->b_loc->setAutoDefault(false);
    ui->b_loc->setDefault(false);

    QPalette rule = ui->Shape1->palette();
    rule.setColor(QPalette::WindowText, m_theme.colour(swatch::CajaRule));
    ui->Shape1->setPalette(rule);

    ui->Label1->adjustSize();
    ui->can->adjustSize();
    ui->ck_cero->adjustSize();
}

void Tf_caja::setUpGrid()
{
    QTableView *grid = ui->lista;
    m_games = new GamesFound(m_store, this);

    grid->setVerticalHeader(new RowIndicator(grid));
    grid->setModel(m_games);
    grid->setFont(DefaultFace(13));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The bote's columns lie past the width the window has for the grid.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setShowGrid(true);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->setCornerButtonEnabled(false);

    QPalette palette = grid->palette();
    palette.setColor(QPalette::AlternateBase, m_theme.colour(swatch::CajaAlternateRow));
    // The found row stays marked while the operator looks at the total.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    grid->setPalette(palette);

    QHeaderView *titles = grid->horizontalHeader();
    titles->setFont(Semibold(13));
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setSectionsMovable(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    titles->setHighlightSections(false);
    for (int i = 0; i < int(ReportColumns().size()); ++i)
        titles->resizeSection(i, ReportColumns()[size_t(i)].width);

    QHeaderView *rows = grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 7);
    rows->setFixedWidth(12);
    rows->setHighlightSections(false);
    rows->setSectionsClickable(false);
    GuardedConnect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, rows,
                   [rows] { rows->viewport()->update(); });
}

void Tf_caja::setUpExports()
{
    // On the grid's context menu; the keys work anywhere in the window.
    const auto add = [this](const QString &text, const QKeySequence &keys, void (Tf_caja::*handler)()) {
        auto *action = new QAction(text, this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        GuardedConnect(action, &QAction::triggered, this, handler);
        ui->lista->addAction(action);
        return action;
    };
    m_csv = add(QStringLiteral("Exportar CSV\u2026"), QKeySequence(Qt::CTRL | Qt::Key_S), &Tf_caja::a_csvExecute);
    m_pdf = add(QStringLiteral("Exportar PDF\u2026"), QKeySequence(), &Tf_caja::a_pdfExecute);
    m_imp = add(QStringLiteral("Imprimir\u2026"), QKeySequence(Qt::CTRL | Qt::Key_P), &Tf_caja::a_impExecute);
    m_rec = add(QStringLiteral("Ver reclamos\u2026"), QKeySequence(), &Tf_caja::a_recExecute);
    m_rcsv = add(QStringLiteral("Exportar reclamos CSV\u2026"), QKeySequence(), &Tf_caja::a_rcsvExecute);
    m_acta = add(QStringLiteral("Acta de la sesión\u2026"), QKeySequence(), &Tf_caja::a_actaExecute);
    ui->lista->setContextMenuPolicy(Qt::ActionsContextMenu);
    GuardedConnect(ui->lista, &QTableView::doubleClicked, this, &Tf_caja::a_recExecute);
    setExportsEnabled(false);
}

void Tf_caja::setExportsEnabled(bool enabled)
{
    for (QAction *action : {m_csv, m_pdf, m_imp, m_rec, m_rcsv, m_acta})
        action->setEnabled(enabled);
}

void Tf_caja::b_locClick()
{
    const QDate from = ui->fd->date();
    const QDate to = ui->fh->date();
    if (from.isNull() || to.isNull()) {
        m_dialogs.notice(DatesMissing);
        return;
    }

    // The last result goes before the new one runs: a failing search leaves an
    // empty list, with the count and the total of the last good one.
    setExportsEnabled(false);
    m_games->clear();
    FoundGames first;
    const GameSearch search = m_store.archive().searchGames(from, to, ui->ck_cero->isChecked(), GamesFound::FirstRows, first);
    m_games->show(search, std::move(first));

    const int count = search.count;
    if (count > 0)
        ui->lista->setCurrentIndex(m_games->index(0, 0));
    ui->can->setText(QString::number(count));
    ui->can->adjustSize();

    Cents total = search.total;
    if (search.oddShares > 0) {
        // A house share that is not a number (only a store edited by hand
        // holds one): the total would be wrong, so it is not shown; the grid
        // stands on the first game at fault.
        m_games->readAll();
        const FoundGames &games = m_games->games();
        total = 0;
        for (int row = 0; row < int(games.size()); ++row) {
            const QVariant value = games[row].caja();
            bool ok = false;
            const double share = value.toDouble(&ok);
            if (value.isNull() || !ok) {
                ui->lista->setCurrentIndex(m_games->index(row, 0));
                const QString game = games[row].id_ju().toString();
                if (value.isNull())
                    throw StoreError(QStringLiteral("El juego %1 no tiene valor en la columna caja").arg(game));
                throw StoreError(QStringLiteral("Valor no numérico en la columna caja del juego %1: \"%2\"")
                                     .arg(game, value.toString()));
            }
            total += evening::ToCents(share);
        }
    }
    ui->tcaja->setValue(evening::ToAmount(total));

    m_from = from;
    m_to = to;
    m_skipZero = ui->ck_cero->isChecked();
    setExportsEnabled(count > 0);
}

CashReport Tf_caja::lastReport() const
{
    // The files and the paper hold every game found, read or not by the grid.
    m_games->readAll();
    CashReport report;
    report.hall = m_store.settings().value(HallNameKey, DefaultHallName);
    report.from = m_from;
    report.to = m_to;
    report.skipZero = m_skipZero;
    report.games = &m_games->games();
    report.count = int(report.games->size());
    report.total = evening::ToCents(ui->tcaja->value());
    return report;
}

QString Tf_caja::suggestedPath(const QString &name, const QString &suffix) const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("%1_%2_%3.%4")
                                     .arg(name, GameStore::dateText(m_from), GameStore::dateText(m_to), suffix));
}

// Written whole or not at all: a file that cannot be written leaves any file
// of that name as it was.
bool Tf_caja::writeFile(const QString &path, const QByteArray &bytes)
{
    const QString failure = WriteWholeFile(path, bytes);
    if (failure.isEmpty())
        return true;
    m_dialogs.notice(QStringLiteral("No se pudo guardar el archivo\r%1\r(%2)").arg(QDir::toNativeSeparators(path), failure));
    return false;
}

// The file an export writes, named after the dates searched; empty when the
// export cannot run or the operator cancels.
QString Tf_caja::chooseFile(const QAction *entry, const QString &kind, const QString &name)
{
    if (!entry->isEnabled())
        return QString();
    const QString suffix = kind.toLower();
    return m_seams.saveFileName(this, entry->text().chopped(1), suggestedPath(name, suffix),
                                QStringLiteral("Archivos %1 (*.%2)").arg(kind, suffix));
}

void Tf_caja::a_csvExecute()
{
    const QString path = chooseFile(m_csv, QStringLiteral("CSV"));
    if (!path.isEmpty())
        writeFile(path, CashReportCsv(lastReport(), QLocale()));
}

void Tf_caja::a_pdfExecute()
{
    const QString path = chooseFile(m_pdf, QStringLiteral("PDF"));
    if (path.isEmpty())
        return;
    // Made in memory first, so a file that cannot be written is not left half made.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(CashReportTitle());
        writer.setCreator(QStringLiteral("Zovev Quelva"));
        writer.setPageLayout(ReportPage());
        if (!PrintCashReport(lastReport(), m_seams.now(), writer)) {
            m_dialogs.notice(QStringLiteral("No se pudo hacer el PDF de la Caja."));
            return;
        }
    }
    writeFile(path, pdf.data());
}

void Tf_caja::a_impExecute()
{
    if (!m_imp->isEnabled())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPage());
    printer.setDocName(CashReportTitle());
    if (!m_seams.choosePrinter(this, printer))
        return;
    if (!PrintCashReport(lastReport(), m_seams.now(), printer))
        m_dialogs.notice(QStringLiteral("No se pudo imprimir la Caja."));
}

void Tf_caja::a_recExecute()
{
    const int row = ui->lista->currentIndex().row();
    if (!m_rec->isEnabled() || row < 0 || row >= int(m_games->games().size()))
        return;
    bool ok = false;
    const int game = m_games->games()[row].id_ju().toInt(&ok);
    if (!ok)
        return;
    const ClaimRecords claims = m_store.claimsLog().claimsOfGames({game});
    if (claims.isEmpty()) {
        m_dialogs.notice(QStringLiteral("El juego %1 no tiene reclamos registrados.").arg(game));
        return;
    }

    // Closed by the operator, it goes; the report stays as it was.
    auto *window = new QDialog(this);
    window->setObjectName(QStringLiteral("reclamos"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Reclamos del juego %1").arg(game));
    auto *table = new QTableWidget(int(claims.size()), int(ClaimTitles().size()), window);
    table->setHorizontalHeaderLabels(ClaimTitles());
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < claims.size(); ++r) {
        const QStringList cells = ClaimCells(claims[r]);
        // A claim paid on the operator's word alone, with no card the
        // verdicts pay, stands out.
        const bool overridden = claims[r].override();
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == ClaimShareColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (overridden) {
                item->setForeground(m_theme.colour(swatch::CajaOverridden));
                item->setToolTip(QStringLiteral("Pagado por decisión del operador, sin un cartón válido revisado"));
            }
            table->setItem(r, c, item);
        }
    }
    table->resizeColumnsToContents();
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(table);
    window->resize(std::min(900, table->horizontalHeader()->length() + 40), 320);
    window->open();
}

void Tf_caja::a_rcsvExecute()
{
    const QString path = chooseFile(m_rcsv, QStringLiteral("CSV"), QStringLiteral("reclamos"));
    if (path.isEmpty())
        return;
    m_games->readAll();
    QVector<int> games;
    for (const FoundGame &game : m_games->games()) {
        bool ok = false;
        const int number = game.id_ju().toInt(&ok);
        if (ok)
            games << number;
    }
    writeFile(path, ClaimsCsv(m_store.claimsLog().claimsOfGames(games), QLocale()));
}

void Tf_caja::a_actaExecute()
{
    const QModelIndex current = ui->lista->currentIndex();
    if (!m_acta->isEnabled() || !current.isValid())
        return;
    bool ok = false;
    const int number = m_games->games().at(current.row()).id_ju().toInt(&ok);
    const std::optional<GameRecord> game = ok ? m_store.archive().storedGame(number) : std::nullopt;
    if (!game || game->session == 0) {
        m_dialogs.notice(QStringLiteral("El juego %1 no se jugó en ninguna sesión: no tiene acta.").arg(number));
        return;
    }
    const evening::Acta acta = SessionActa(m_store, game->session);
    const QString path = chooseFile(m_acta, QStringLiteral("PDF"), QStringLiteral("acta-sesion-%1").arg(game->session));
    if (path.isEmpty())
        return;
    const QByteArray pdf = ActaPdf(acta, QStringLiteral("Zovev Quelva"));
    if (pdf.isEmpty()) {
        m_dialogs.notice(QStringLiteral("No se pudo hacer el PDF del acta."));
        return;
    }
    QString csvPath = path;
    if (csvPath.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        csvPath.chop(4);
    csvPath += QStringLiteral(".csv");
    if (writeFile(path, pdf))
        writeFile(csvPath, evening::ActaCsv(acta, QLocale()));
}

} // namespace zq
