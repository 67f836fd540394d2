#include "app/tf_main_layout.h"
#include "ui_tf_main.h"

#include "widgets/childnamed.h"
#include "widgets/fields.h"
#include "widgets/handlerguard.h"
#include "widgets/theme.h"
#include "widgets/themerenderer.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zq {

namespace {

// Fonts and colours of the window's controls, as the layout gives them: the
// one table of the layout's own colours (every other colour of the window is
// the theme's). Sizes are character heights in pixels, so the layout reads
// the same on every screen; a null face keeps the platform's default one.
// Colours are those of the enabled control: a disabled one is drawn greyed,
// whatever colour it has here.
struct Look
{
    const char *name;
    const char *face;
    int pixels;
    bool bold;
    bool underline;
    const char *colour;
};

constexpr const char *Semibold = "Segoe UI Semibold";
constexpr const char *Segoe = "Segoe UI";
constexpr const char *Tahoma = "Tahoma";

const Look Looks[] = {
    // Labels
    {"bola", Segoe, 64, true, false, nullptr},
    {"idb", Semibold, 15, true, true, "#000000"},
    {"cb", Semibold, 21, true, false, nullptr},
    {"idb1", Semibold, 21, true, false, nullptr},
    {"idb2", Segoe, 16, true, false, "#000000"},
    {"idb4", Semibold, 15, true, true, "#000000"},
    {"idb3", Semibold, 21, true, false, "#0000FF"},
    {"pl", Semibold, 15, true, false, "#000080"},
    {"pb", Semibold, 15, true, false, "#000080"},
    {"pl1", Semibold, 15, true, false, "#000080"},
    {"pl2", Semibold, 15, true, false, "#000080"},
    // Buttons
    {"b_ok", Semibold, 15, true, false, nullptr},
    {"b_ini", Semibold, 15, true, false, nullptr},
    {"b_bola", Semibold, 15, true, false, nullptr},
    {"b_lin", Semibold, 15, true, false, nullptr},
    {"b_bin", Semibold, 15, true, false, "#800000"},
    {"b_cgen", Semibold, 15, true, false, "#000000"},
    {"b_vcaj", Semibold, 15, true, false, "#000000"},
    {"b_close", Semibold, 15, true, false, nullptr},
    // The fields' labels
    {"tlin_label", Tahoma, 19, false, false, "#000080"},
    {"tbin_label", Tahoma, 19, false, false, "#000080"},
    {"trec_label", Tahoma, 19, false, false, "#000080"},
    {"orden_label", Segoe, 15, true, false, "#000000"},
    {"plin_label", Semibold, 13, true, false, nullptr},
    {"pbin_label", Semibold, 13, true, false, nullptr},
    {"pcaja_label", Semibold, 13, true, false, nullptr},
    {"tcaja_label", Semibold, 13, true, false, "#000000"},
    {"snro_label", Semibold, 13, true, false, nullptr},
    {"fec_label", Semibold, 13, true, false, nullptr},
    {"vcar_label", Semibold, 13, true, false, "#000080"},
    {"ncar_label", Semibold, 13, true, false, nullptr},
    // The fields
    {"tlin", Semibold, 19, true, false, "#0000FF"},
    {"tbin", Semibold, 19, true, false, "#800080"},
    {"trec", Semibold, 19, true, false, "#FF00FF"},
    {"orden", "Franklin Gothic Medium", 21, false, false, "#00FF00"},
    {"plin", nullptr, 13, false, false, nullptr},
    {"pbin", nullptr, 13, false, false, nullptr},
    {"pcaja", nullptr, 13, false, false, nullptr},
    {"tcaja", Semibold, 13, true, false, "#006600"},
    {"snro", nullptr, 16, false, false, nullptr},
    // The desktop's default face here is wider than the one the layout was
    // drawn with: a whole date would not fit beside the calendar button.
    {"fec", "Segoe UI", 16, false, false, nullptr},
    {"vcar", Semibold, 16, true, false, nullptr},
    {"ncar", Semibold, 16, true, false, nullptr},
    // The board
    {"grilla", Tahoma, 35, false, false, "#FF9428"},
};

// Labels that size themselves to their caption and keep their left and top.
// `bola` keeps its fixed size so that one and two digits stay centred alike.
const char *const SelfSizingLabels[] = {"idb", "cb", "idb1", "idb2", "idb4", "idb3",
                                        "pl", "pb", "pl1", "pl2"};

struct ButtonPicture
{
    const char *name;
    const char *element; // of the theme
    int gap;             // between picture and caption
};

namespace element = theme::element;
const ButtonPicture ButtonPictures[] = {
    {"b_ok", element::Play, 10},     {"b_ini", element::New, 6},     {"b_bola", element::Ball, 8},
    {"b_lin", element::Line, 6},     {"b_bin", element::Trophy, 10}, {"b_cgen", element::Printer, 8},
    {"b_vcaj", element::Cash, 5},    {"b_close", element::Close, 0},
};

const char *const IconGapProperty = "zqIconGap";

QPalette::ColorRole TextRole(const QWidget *widget)
{
    if (qobject_cast<const QAbstractButton *>(widget))
        return QPalette::ButtonText;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractItemView *>(widget))
        return QPalette::Text;
    return QPalette::WindowText;
}

void ApplyLook(QWidget &window, const Look &look)
{
    QWidget *widget = &ChildNamed<QWidget>(window, look.name);
    QFont font = widget->font();
    if (look.face)
        font.setFamily(QLatin1String(look.face));
    font.setPixelSize(look.pixels);
    font.setBold(look.bold);
    font.setUnderline(look.underline);
    widget->setFont(font);

    if (look.colour) {
        // The disabled group keeps the platform's greyed text.
        QPalette palette = widget->palette();
        const QColor colour(QLatin1String(look.colour));
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, TextRole(widget), colour);
        widget->setPalette(palette);
    }
}

// A panel drawn behind the controls: a fill (or none) and a border.
void PaintPanel(QFrame *panel, const QColor &fill, const QColor &edge)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, edge);
    if (fill.isValid()) {
        palette.setColor(QPalette::Window, fill);
        panel->setAutoFillBackground(true);
    }
    panel->setPalette(palette);
}

// Draws a push button's picture and caption centred together, with the gap
// that the button carries in its zqIconGap property between them; the
// platform's own label keeps a fixed gap of its choosing.
class IconGapStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        const QVariant gapValue = widget ? widget->property(IconGapProperty) : QVariant();
        if (element != CE_PushButtonLabel || !button || button->icon.isNull()
            || button->text.isEmpty() || !gapValue.isValid()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }

        const int gap = gapValue.toInt();
        QRect area = button->rect;
        if (button->state & (State_On | State_Sunken)) {
            area.translate(proxy()->pixelMetric(PM_ButtonShiftHorizontal, option, widget),
                           proxy()->pixelMetric(PM_ButtonShiftVertical, option, widget));
        }

        const bool enabled = button->state & State_Enabled;
        const QIcon::Mode mode = !enabled ? QIcon::Disabled
                                 : (button->state & State_HasFocus) ? QIcon::Active
                                                                    : QIcon::Normal;
        const QIcon::State state = (button->state & State_On) ? QIcon::On : QIcon::Off;
        const QPixmap picture =
            button->icon.pixmap(button->iconSize, painter->device()->devicePixelRatio(), mode, state);

        const QSize iconSize = button->iconSize;
        const int textWidth = button->fontMetrics.horizontalAdvance(button->text);
        const int total = iconSize.width() + gap + textWidth;
        const int left = area.x() + (area.width() - total) / 2;

        const QRect iconRect(left, area.y() + (area.height() - iconSize.height()) / 2,
                             iconSize.width(), iconSize.height());
        painter->drawPixmap(iconRect, picture);

        const QRect textRect(iconRect.right() + 1 + gap, area.y(), textWidth + 1, area.height());
        proxy()->drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                              button->palette, enabled, button->text, QPalette::ButtonText);
    }
};

// The board's cells: text centred both ways whoever made the item, and no
// focus rectangle, since no cell can be chosen.
class BoardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
        option->state &= ~QStyle::State_HasFocus;
    }
};

void SetUpBoard(QTableWidget *board, const ThemeRenderer &theme)
{
    const QColor background = theme.colour(swatch::MainBoard);
    QPalette palette = board->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Window, background);
    }
    board->setPalette(palette);
    // The platform's style derives the colour of the lines between cells from
    // the background; a style sheet is the one way to name it. Nothing else
    // of the board is styled there.
    board->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; }").arg(theme.colour(swatch::MainBoardLines).name()));

    board->setItemDelegate(new BoardDelegate(board));
    board->setShowGrid(true);
    board->setWordWrap(false);
    board->setTabKeyNavigation(false);
    for (QHeaderView *header : {board->horizontalHeader(), board->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setDefaultSectionSize(49);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->hide();
    }
    // Ten columns of nine rows, made once the headers are hidden: a visible
    // header would measure a caption for every new row and column.
    board->setRowCount(9);
    board->setColumnCount(10);
    board->clearContents();
}

// The game date's box is narrow beside its calendar button: the widest date
// must still read whole, so its font gives up a pixel or two when needed.
void FitWidestDate(DateEdit &field)
{
    const QString widest = QStringLiteral("28/12/2026");
    QFont font = field.font();
    const int room = field.width() - 33 - 10; // the button, the frame and the text margins
    const auto fits = [&](int pixels) {
        QFont sized = font;
        sized.setPixelSize(pixels);
        return QFontMetrics(sized).horizontalAdvance(widest) <= room;
    };
    const int width = QFontMetrics(font).horizontalAdvance(widest);
    if (width > room) {
        // The largest smaller size that fits, at least 10. A text's width
        // grows with its size: the search starts where the width scales into
        // the room, so few sizes are tried (each one loads a face).
        const int original = font.pixelSize();
        int size = std::clamp(original * room / width, 10, std::max(10, original - 1));
        while (size > 10 && !fits(size))
            --size;
        while (size + 1 < original && fits(size + 1))
            ++size;
        font.setPixelSize(size);
    }
    field.setFont(font);
}

} // namespace

void DrawMainPicturesAhead(const QString &themeFile)
{
    // The buttons draw their pictures at 32 pixels on the screen's own scale,
    // the window manager asks for the icon at each of its sizes.
    const int side = qRound(32 * qApp->devicePixelRatio());
    std::vector<theme::Picture> pictures;
    for (const ButtonPicture &entry : ButtonPictures)
        pictures.push_back({QLatin1String(entry.element), QSize(side, side)});
    for (int size : {16, 32, 64})
        pictures.push_back({QLatin1String(theme::element::WindowIcon), QSize(size, size)});
    theme::Load(themeFile, pictures);
}

void SetUpMainLayout(Ui::Tf_main &ui, QWidget &window, const ThemeRenderer &theme)
{
    // A sizing border and a title bar with the system menu, minimise and close.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint);
    window.move(323, 172);
    window.setWindowIcon(theme::WindowIcon());

    // A control missing from the form is reported, and the rest is laid out.
    for (const Look &look : Looks)
        Guard([&] { ApplyLook(window, look); });

    const QColor edge = theme.colour(swatch::MainPanelEdge);
    PaintPanel(ui.Shape4, theme.colour(swatch::MainPanel), edge);
    PaintPanel(ui.Shape3, theme.colour(swatch::MainSheet), edge);
    PaintPanel(ui.Shape2, theme.colour(swatch::MainSheet), edge);
    PaintPanel(ui.bord_bol, QColor(), edge);

    // One digit or two, the last ball stays centred in the same box.
    ui.bola->setFixedSize(ui.bola->size());
    for (const char *name : SelfSizingLabels)
        Guard([&] { ChildNamed<QLabel>(window, name).adjustSize(); });
    for (QCheckBox *check : {ui.ck_db, ui.ck_caj, ui.ck_voz, ui.ck_grab})
        check->adjustSize();

    auto *gapStyle = new IconGapStyle;
    gapStyle->setParent(&window);
    for (const ButtonPicture &entry : ButtonPictures) {
        Guard([&] {
            QPushButton &button = ChildNamed<QPushButton>(window, entry.name);
            button.setIcon(theme::Icon(QLatin1String(entry.element)));
            button.setIconSize(QSize(32, 32));
            button.setProperty(IconGapProperty, entry.gap);
            button.setStyle(gapStyle);
        });
    }

    // Labels beside a field size themselves to their caption; labels above
    // one keep the field's width.
    ui.tlin_label->adjustSize();
    ui.tbin_label->adjustSize();
    ui.trec_label->adjustSize();
    ui.plin_label->adjustSize();
    ui.pbin_label->adjustSize();
    ui.pcaja_label->adjustSize();
    ui.tlin->bindLabel(ui.tlin_label, LabelPlace::Left, 5);
    ui.tbin->bindLabel(ui.tbin_label, LabelPlace::Left, 5);
    ui.trec->bindLabel(ui.trec_label, LabelPlace::Left, 5);
    ui.orden->bindLabel(ui.orden_label, LabelPlace::Above, 1);
    ui.plin->bindLabel(ui.plin_label, LabelPlace::Right, 5);
    ui.pbin->bindLabel(ui.pbin_label, LabelPlace::Right, 5);
    ui.pcaja->bindLabel(ui.pcaja_label, LabelPlace::Right, 5);
    ui.tcaja->bindLabel(ui.tcaja_label, LabelPlace::Above, 1);
    ui.snro->bindLabel(ui.snro_label, LabelPlace::Above, 1);
    ui.fec->bindLabel(ui.fec_label, LabelPlace::Above, 1);
    ui.vcar->bindLabel(ui.vcar_label, LabelPlace::Above, 1);
    ui.ncar->bindLabel(ui.ncar_label, LabelPlace::Above, 1);

    // The order of exit: bright green on the board's dark background.
    QPalette orden = ui.orden->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        orden.setColor(group, QPalette::Base, theme.colour(swatch::MainBoard));
    ui.orden->setPalette(orden);

    // Read-only fields, the percentages' three characters, the alignment and
    // snro's place in the Tab order (reached by a click only) are in the form.
    ui.tlin->setValue(0);
    ui.tbin->setValue(0);
    ui.trec->setValue(0);
    ui.tcaja->setValue(0);
    ui.vcar->setValue(0);
    ui.plin->setValue(20);
    ui.pbin->setValue(75);
    ui.pcaja->setValue(5);
    ui.snro->setValue(0);
    ui.ncar->setValue(0);
    ui.fec->setDisplayFormat(QStringLiteral("d/M/yyyy"));
    ui.fec->setDate(QDate());
    FitWidestDate(*ui.fec);
    ui.orden->setValue(QStringLiteral("(10) (25) (89)"));

    SetUpBoard(ui.grilla, theme);
}

} // namespace zq
