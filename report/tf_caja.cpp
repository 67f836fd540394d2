#include "tf_caja.h"
#include "ui_tf_caja.h"

#include "dialogs.h"
#include "fields.h"
#include "gamestore.h"
#include "handlerguard.h"
#include "icons.h"
#include "money.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zq {

namespace {

const QString DatesMissing = QStringLiteral("Debe llenar los datos de fechas!");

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

struct Column
{
    const char *title;
    const char *field; // column of `juegos`
    int width;
    enum Kind { Plain, Date, Amount } kind;
};

const Column Columns[] = {
    {"JUEGO", "id_ju", 80, Column::Plain},
    {"FECHA", "fec", 80, Column::Date},
    {"$ CAJA", "caja", 100, Column::Amount},
    {"$ RECAUD.", "trec", 100, Column::Amount},
    {"CARTONES", "cartones", 80, Column::Plain},
};
constexpr int ColumnCount = int(sizeof(Columns) / sizeof(Columns[0]));

// The store keeps "YYYY-MM-DD"; the operator reads and types dates day first.
QString DateCell(const QVariant &value)
{
    const QString text = value.toString();
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : text;
}

QString AmountCell(const QVariant &value)
{
    bool ok = false;
    const double amount = value.toDouble(&ok);
    if (value.isNull() || !ok)
        return value.toString();
    return FormatAmount(amount);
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

// The rows of the last search, read straight from the window's query; the
// query's cached result is the one copy of them.
class GamesFound : public QAbstractTableModel
{
public:
    explicit GamesFound(QObject *parent) : QAbstractTableModel(parent) {}

    // Shows the rows of `query` (positioned anywhere), or none when null.
    // Returns the number of rows.
    int show(QSqlQuery *query)
    {
        beginResetModel();
        m_query = query;
        m_rows = 0;
        if (m_query) {
            const QSqlRecord record = m_query->record();
            for (int i = 0; i < ColumnCount; ++i)
                m_fields[i] = record.indexOf(QLatin1String(Columns[i].field));
            // The engine does not tell the size of a result; its last row does.
            if (m_query->last())
                m_rows = m_query->at() + 1;
        }
        endResetModel();
        return m_rows;
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !m_query || index.row() >= m_rows)
            return QVariant();
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return QVariant();
        if (!m_query->seek(index.row()))
            return QVariant();
        const QVariant value = m_query->value(m_fields[index.column()]);
        switch (Columns[index.column()].kind) {
        case Column::Date:
            return DateCell(value);
        case Column::Amount:
            return AmountCell(value);
        case Column::Plain:
            break;
        }
        return value.toString();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical)
            return QVariant(); // the indicator draws itself
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return QString::fromLatin1(Columns[section].title);
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    QSqlQuery *m_query = nullptr;
    int m_rows = 0;
    int m_fields[ColumnCount] = {};
};

Tf_caja::Tf_caja(GameStore &store, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Tf_caja>())
    , m_store(store)
    , m_dialogs(dialogs)
    , qexe(std::make_unique<QSqlQuery>(store.database()))
{
    ui->setupUi(this);
    setUpLayout();
    setUpGrid();
    GuardedConnect(ui->b_loc, &QPushButton::clicked, this, &Tf_caja::b_locClick);
    ui->fd->setFocus(Qt::OtherFocusReason);
}

Tf_caja::~Tf_caja()
{
    // The grid must not read from a query that is going away.
    m_games->show(nullptr);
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
    SetTextColour(ui->fd_label, Qt::black);
    SetTextColour(ui->fh_label, Qt::black);
    SetTextColour(ui->tcaja_label, QColor(0x00, 0x00, 0x80));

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
    ui->b_loc->setIcon(IconAt(15));
    ui->b_loc->setIconSize(QSize(32, 32));
    // Enter in a date field must not search before the field has taken its text.
    ui->b_loc->setAutoDefault(false);
    ui->b_loc->setDefault(false);

    QPalette rule = ui->Shape1->palette();
    rule.setColor(QPalette::WindowText, Qt::black);
    ui->Shape1->setPalette(rule);

    ui->Label1->adjustSize();
    ui->can->adjustSize();
    ui->ck_cero->adjustSize();
}

void Tf_caja::setUpGrid()
{
    QTableView *grid = ui->lista;
    m_games = new GamesFound(this);

    grid->setVerticalHeader(new RowIndicator(grid));
    grid->setModel(m_games);
    grid->setFont(DefaultFace(13));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setShowGrid(true);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->setCornerButtonEnabled(false);

    QPalette palette = grid->palette();
    palette.setColor(QPalette::AlternateBase, QColor(0xFB, 0xFB, 0xF7));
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
    for (int i = 0; i < ColumnCount; ++i)
        titles->resizeSection(i, Columns[i].width);

    QHeaderView *rows = grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 7);
    rows->setFixedWidth(12);
    rows->setHighlightSections(false);
    rows->setSectionsClickable(false);
    GuardedConnect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, rows,
                   [rows] { rows->viewport()->update(); });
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
    m_games->show(nullptr);
    m_store.ListGames(*qexe, from, to, ui->ck_cero->isChecked());

    const int count = m_games->show(qexe.get());
    if (count > 0)
        ui->lista->setCurrentIndex(m_games->index(0, 0));
    ui->can->setText(QString::number(count));
    ui->can->adjustSize();

    const int caja = qexe->record().indexOf(QStringLiteral("caja"));
    double total = 0;
    if (qexe->first()) {
        do {
            const QVariant value = qexe->value(caja);
            bool ok = false;
            const double share = value.toDouble(&ok);
            if (value.isNull() || !ok) {
                // Not a number: the total would be wrong, so it is not shown;
                // the grid stands on the game at fault.
                const int row = qexe->at();
                ui->lista->setCurrentIndex(m_games->index(row, 0));
                const QVariant game = qexe->value(QStringLiteral("id_ju"));
                throw StoreError(QStringLiteral("Valor no numérico en la columna caja del juego %1: \"%2\"")
                                     .arg(game.toString(), value.toString()));
            }
            total += share;
        } while (qexe->next());
        qexe->first();
    }
    ui->tcaja->setValue(total);
}

} // namespace zq
