// The main window as it opens: every control where the operator expects it,
// with its caption, state, hint and type; the Tab key's path; the board; the
// labels bound to the fields.

#include "fakes.h"
#include "themefile.h"
#include "widgets/themerenderer.h"
#include "widgets/fields.h"
#include "widgets/fonts.h"
#include "app/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zq;
using zq::testing::FakeWorld;

namespace {

// How a control's size is fixed: by the layout, or by its own caption (then
// only its left and top are the layout's).
enum class Sizing { Fixed, ToText };

// Pairs a fake world with the main window built on it. Members are destroyed in reverse order, so
// the window goes first, while the world its seams come from still exists; swapping the two
// declarations would break that.
struct Window
{
    FakeWorld world;
    std::unique_ptr<Tf_main> window;

    Window()
    {
        // The store is made before the window is constructed, so it is already there when the
        // constructor runs.
        world.makeStore();
        window = std::make_unique<Tf_main>(world.seams());
        // The window is not shown here, so polishing is asked for explicitly. It settles the
        // style's fonts and palettes, which several tests read without ever showing the window.
        window->ensurePolished();
    }

    // Searches the window's whole object tree by object name. The result is null when the name is
    // absent or belongs to an object of another type, so a wrong T looks the same as a missing
    // control.
    template<typename T = QWidget>
    T *find(const QString &name) { return window->findChild<T *>(name); }
    template<typename T = QWidget>
    T *find(const char *name) { return window->findChild<T *>(QLatin1String(name)); }
};

// Gives the palette role a widget paints its text with, so one expected colour per control can be
// checked whatever its class. The board derives from QFrame too, but it is caught as an item view
// and gets Text; labels and plain frames fall through to WindowText, which for a frame colours the
// border.
QPalette::ColorRole TextRole(const QWidget *widget)
{
    if (qobject_cast<const QAbstractButton *>(widget))
        return QPalette::ButtonText;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractItemView *>(widget))
        return QPalette::Text;
    return QPalette::WindowText;
}

// Fields, frames and the board have no caption and yield a null string. QString treats null and ""
// as equal, so their rows in controls_data() can simply say "".
QString Caption(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return QString();
}

// Pixels of the board's orange figures inside a rectangle.
QRect FigureBounds(const QImage &image, const QRect &area)
{
    // A default QRect is null, and uniting it with the first matching pixel gives just that pixel.
    // Without a match it stays empty, which callers must check before using its edges.
    QRect bounds;
    // QRect's bottom() and right() name the last row and column inside the rectangle, hence the
    // inclusive loops here and in Count().
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Full orange #FF9428 passes with red 255 and a red-blue difference of 215. The
            // background #232323 fails on red, and the grey line #585858 fails on the difference,
            // which is 0. A pixel smoothed halfway to the background has red 145 and just passes,
            // so the bounds take in the stronger half of the edges.
            if (c.red() > 0x90 && c.red() - c.blue() > 0x50)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Counts exact matches, unlike the tolerant test in FigureBounds(), so smoothed edge pixels do not
// count.
int Count(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

// QtTest runs the private slots in the order they are declared, with init() and cleanup() around
// each test and, for a test with data, around each row. A test therefore starts with an untouched
// window and may change fields, focus or pictures without affecting the next one.
class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    // The program maps the layout's faces onto installed ones before any window.
    void initTestCase() { InstallFontSubstitutes(); }
    // Building a window per row costs time but keeps one row's edits out of the next.
    void init() { m_window = std::make_unique<Window>(); }
    void cleanup() { m_window.reset(); }

    void windowFrame();
    // A slot ending in _data fills the table for the slot of the same name without that ending,
    // which then runs once per row. Renaming one of a pair without the other cuts the test off
    // from its rows.
    void controls_data();
    void controls();
    void stackingOrder();
    void panels();
    void coloursFromTheHallsTheme_data();
    void coloursFromTheHallsTheme();
    void ballPictureKeepsItsSize();
    void lastBallStaysCentred_data();
    void lastBallStaysCentred();
    void buttonPictures();
    void fields_data();
    void fields();
    void boundLabels_data();
    void boundLabels();
    void labelFollowsItsField_data();
    void labelFollowsItsField();
    void tabOrderOfTheLayout();
    void tabKeyAfterStartUp();
    void board();
    void boardColours();
    void boardFiguresAreCentred_data();
    void boardFiguresAreCentred();
    void typing_data();
    void typing();
    void gameDateReadsWhole();

private:
    // Null outside the init() to cleanup() span, so initTestCase() must not use it.
    std::unique_ptr<Window> m_window;
};

void TestLayout::windowFrame()
{
    QWidget &w = *m_window->window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Video Zovev Quelva v0.5 - Build 201023"));
    QCOMPARE(w.size(), QSize(1041, 612));
    // The window has not been shown, so this is the position the program itself set, before a
    // window manager can move it.
    QCOMPARE(w.pos(), QPoint(323, 172));
    QVERIFY(!w.windowIcon().isNull());

    // Each hint is a bit of its own, so they are tested one by one; comparing the whole value
    // would also tie the test to flags Qt adds by itself.
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // The operator may resize it by its border.
    QVERIFY(w.minimumSize() != w.maximumSize());
}

// Each row is named after a control's object name, and controls() finds the widget through that
// tag. The other columns are what it compares.
void TestLayout::controls_data()
{
    QTest::addColumn<QRect>("geometry");
    // Holds a Sizing value as an int; controls() casts it back.
    QTest::addColumn<int>("sizing");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("face"); // empty: the platform's default face
    QTest::addColumn<int>("pixels");   // 0: the platform's default font
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("colour"); // empty: the platform's default text colour

    const int fixed = int(Sizing::Fixed);
    const int toText = int(Sizing::ToText);
    const QString semi = QStringLiteral("Segoe UI Semibold");
    const QString segoe = QStringLiteral("Segoe UI");
    const QString tahoma = QStringLiteral("Tahoma");
    // A null string meaning "nothing special" in three columns: no hint, the default face and the
    // default text colour.
    const QString none;
    const QString navy = QStringLiteral("#000080");
    const QString black = QStringLiteral("#000000");

    // Rows are brace-initialised, so the order of these members fixes the order of the values in
    // the table below.
    struct Row
    {
        const char *name;
        QRect geometry;
        int sizing;
        QString caption;
        bool enabled;
        bool visible;
        QString hint;
        QString face;
        int pixels;
        bool bold;
        bool underline;
        QString colour;
    };
    // Geometry is left, top, width, height in the window's coordinates: "bola" starts at (90, 65)
    // and measures 72 by 90. In toText rows the width and height are informative, since the
    // caption decides them. An empty {} leaves the position to boundLabels(). Where pixels is 0,
    // the face, bold and underline columns are not read, because the whole font is compared with
    // the default.
    const Row rows[] = {
        // Labels
        {"bola", {90, 65, 72, 90}, fixed, "0", true, true, "Vuelve a cantar la última bola (tecla R)", segoe, 64, true, false, none},
        {"idb", {31, 252, 136, 20}, toText, "Menu de Opciones :", true, true, none, semi, 15, true, true, black},
        {"cb", {608, 8, 12, 30}, toText, "0", true, true, none, semi, 21, true, false, none},
        {"idb1", {529, 8, 73, 30}, toText, "Bola Nº", true, true, none, semi, 21, true, false, none},
        {"idb2", {248, 43, 70, 21}, toText, "PREMIOS", true, true, none, segoe, 16, true, false, black},
        {"idb4", {264, 252, 134, 20}, toText, "Reparto del Dinero:", true, true, none, semi, 15, true, true, black},
        {"idb3", {29, 8, 140, 30}, toText, "ULTIMA BOLA:", true, true, none, semi, 21, true, false, "#0000FF"},
        {"pl", {153, 440, 81, 20}, toText, "[Jugando...]", true, false, none, semi, 15, true, false, navy},
        {"pb", {153, 458, 81, 20}, toText, "[Jugando...]", true, false, none, semi, 15, true, false, navy},
        {"pl1", {24, 440, 114, 20}, toText, "Premio de Linea:", true, true, none, semi, 15, true, false, navy},
        {"pl2", {25, 458, 118, 20}, toText, "Premio de Zovev:", true, true, none, semi, 15, true, false, navy},
        // Buttons
        {"b_ok", {400, 440, 112, 38}, fixed, "Jugar!", false, true, none, semi, 15, true, false, none},
        {"b_ini", {64, 536, 112, 44}, fixed, "Nuevo", true, true, none, semi, 15, true, false, none},
        {"b_bola", {176, 536, 120, 44}, fixed, "1ra Bola!", false, true, "Saca la siguiente bola (tecla Intro)", semi, 15, true, false, none},
        {"b_lin", {296, 536, 112, 44}, fixed, "LINEA!", false, true,
         "Alguien cantó línea: la pregunta y la comprobación del cartón (tecla F5)", semi, 15, true, false, none},
        {"b_bin", {408, 536, 112, 44}, fixed, "PREMIO", false, true,
         "Alguien cantó bingo: la pregunta y la comprobación del cartón (tecla F6)", semi, 15, true, false, "#800000"},
        {"b_cgen", {752, 536, 112, 44}, fixed, "Generar", false, true,
         "Genera cartones para imprimir y jugar el sorteo", semi, 15, true, false, black},
        {"b_vcaj", {864, 536, 112, 44}, fixed, "Ver Caja", true, true, none, semi, 15, true, false, black},
        {"b_close", {976, 536, 48, 44}, fixed, "", true, true, none, semi, 15, true, false, none},
        // Check boxes
        {"ck_db", {32, 280, 189, 19}, toText, "Conectado con la Base de Datos", false, true, none, none, 0, false, false, none},
        {"ck_caj", {32, 300, 171, 19}, toText, "Desactivar Recaudación Caja", false, true,
         "Desactiva la recaudación de Caja, Porcentaje 0%", none, 0, false, false, none},
        {"ck_voz", {32, 320, 116, 19}, toText, "Activar Voz - Nalvi", true, true, none, none, 0, false, false, none},
        {"ck_grab", {32, 340, 101, 19}, toText, "Guardar Juegos", true, true,
         "Guarda datos del juego en la base de datos", none, 0, false, false, none},
        // Fields
        {"tlin", {376, 66, 128, 33}, fixed, "", true, true, none, semi, 19, true, false, "#0000FF"},
        {"tbin", {376, 104, 128, 33}, fixed, "", true, true, none, semi, 19, true, false, "#800080"},
        {"trec", {376, 142, 128, 33}, fixed, "", true, true, none, semi, 19, true, false, "#FF00FF"},
        {"orden", {16, 208, 504, 34}, fixed, "", true, true, none, "Franklin Gothic Medium", 21, false, false, "#00FF00"},
        {"plin", {264, 280, 48, 25}, fixed, "", false, true, none, none, 13, false, false, none},
        {"pbin", {264, 307, 48, 25}, fixed, "", false, true, none, none, 13, false, false, none},
        {"pcaja", {264, 334, 48, 25}, fixed, "", false, true, none, none, 13, false, false, none},
        {"tcaja", {392, 336, 112, 25}, fixed, "", true, true, none, semi, 13, true, false, "#006600"},
        {"snro", {25, 398, 93, 29}, fixed, "", true, true, none, none, 16, false, false, none},
        {"fec", {125, 398, 96, 29}, fixed, "", false, true, none, segoe, 16, false, false, none},
        {"vcar", {264, 398, 133, 29}, fixed, "", false, true, none, semi, 16, true, false, none},
        {"ncar", {408, 398, 96, 29}, fixed, "", false, true, none, semi, 16, true, false, none},
        // The labels of the fields, placed by their fields (see boundLabels)
        {"orden_label", {16, 187, 504, 20}, fixed, "Orden de Salida:", true, true, none, segoe, 15, true, false, black},
        {"tlin_label", {}, toText, "LINEA $", true, true, none, tahoma, 19, false, false, navy},
        {"tbin_label", {}, toText, "ZOVEV $", true, true, none, tahoma, 19, false, false, navy},
        {"trec_label", {}, toText, "RECAUDADO $", true, true, none, tahoma, 19, false, false, navy},
        {"plin_label", {}, toText, "% Linea", false, true, none, semi, 13, true, false, none},
        {"pbin_label", {}, toText, "% Zovev", false, true, none, semi, 13, true, false, none},
        {"pcaja_label", {}, toText, "% Caja", false, true, none, semi, 13, true, false, none},
        {"tcaja_label", {392, 318, 112, 17}, fixed, "$ Total Caja", true, true, none, semi, 13, true, false, black},
        {"snro_label", {25, 380, 93, 17}, fixed, "Nº Sorteo", true, true, none, semi, 13, true, false, none},
        {"fec_label", {125, 380, 96, 17}, fixed, "Fecha Sorteo", false, true, none, semi, 13, true, false, none},
        {"vcar_label", {264, 380, 133, 17}, fixed, "Valor Cartón", false, true, none, semi, 13, true, false, navy},
        {"ncar_label", {408, 380, 96, 17}, fixed, "Nº Cartones", false, true, none, semi, 13, true, false, none},
        // Drawn items
        {"Shape4", {16, 39, 504, 145}, fixed, "", true, true, none, none, 0, false, false, black},
        {"Shape3", {16, 372, 504, 114}, fixed, "", true, true, none, none, 0, false, false, black},
        {"Shape2", {16, 248, 504, 121}, fixed, "", true, true, none, none, 0, false, false, black},
        {"bord_bol", {24, 43, 210, 136}, fixed, "", true, true, none, none, 0, false, false, black},
        {"bg_bola", {29, 46, 200, 130}, fixed, "", true, true, "Vuelve a cantar la última bola (tecla R)", none, 0, false, false, none},
        // The board
        {"grilla", {529, 40, 495, 446}, fixed, "", true, true, none, tahoma, 35, false, false, "#FF9428"},
    };
    for (const Row &r : rows) {
        // The values must be streamed in the order and with the types of the addColumn() calls
        // above; QtTest stops the run on a type that does not match its column.
        QTest::newRow(r.name) << r.geometry << r.sizing << r.caption << r.enabled << r.visible
                              << r.hint << r.face << r.pixels << r.bold << r.underline << r.colour;
    }
}

// Checks one control against its row. The disabled colour at the end is skipped for plain QFrame
// panels by comparing meta-objects exactly; a qobject_cast would also match labels and the board,
// which derive from QFrame, and drop them from the check.
void TestLayout::controls()
{
    QFETCH(QRect, geometry);
    QFETCH(int, sizing);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(QString, hint);
    QFETCH(QString, face);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(QString, colour);

    // The row's tag is the object name, so a misspelt row fails at the next line rather than being
    // passed over.
    QWidget *widget = m_window->find(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    // pos() is relative to the parent, so the table's coordinates mean window coordinates only for
    // direct children. stackingOrder() depends on the same fact.
    QCOMPARE(widget->parentWidget(), m_window->window.get());

    // A default QRect has no width or height and is not valid, so {} rows such as "tlin_label"
    // skip the position check; their size is still compared below.
    if (geometry.isValid()) {
        QCOMPARE(widget->pos(), geometry.topLeft());
        if (Sizing(sizing) == Sizing::Fixed)
            QCOMPARE(widget->size(), geometry.size());
    }
    // The size must be exactly what the caption asks for, so a label neither clips its text nor
    // reaches over its neighbours.
    if (Sizing(sizing) == Sizing::ToText)
        QCOMPARE(widget->size(), widget->sizeHint());

    QCOMPARE(Caption(widget), caption);
    QCOMPARE(widget->isEnabled(), enabled);
    // isVisible() would be false for the whole window, which is not shown yet. isVisibleTo() tells
    // whether the control would appear along with it, so "pl" and "pb" can be told apart as
    // hidden.
    QCOMPARE(widget->isVisibleTo(m_window->window.get()), visible);
    QCOMPARE(widget->toolTip(), hint);

    const QFont font = widget->font();
    // Without a pixel size the control must keep its class's default font entirely;
    // QApplication::font(widget) takes fonts set for particular widget classes into account.
    if (pixels == 0) {
        QCOMPARE(font, QApplication::font(widget));
    } else {
        // The game date may give up a pixel or two so the widest date fits.
        if (widget->objectName() == QLatin1String("fec"))
            QVERIFY(font.pixelSize() <= pixels && font.pixelSize() >= pixels - 4);
        else
            QCOMPARE(font.pixelSize(), pixels);
        // family() returns the name the control asked for, not the face that stands in for it, so
        // the comparison does not need Segoe UI to be installed. "plin" has a size but no face, so
        // its family must be the default one.
        QCOMPARE(font.family(), face.isEmpty() ? QApplication::font(widget).family() : face);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.underline(), underline);
    }

    // "b_bin" is thus checked on ButtonText, "tlin" on Text and a label on WindowText.
    const QPalette::ColorRole role = TextRole(widget);
    const QColor expected = colour.isEmpty() ? QApplication::palette(widget).color(QPalette::Active, role)
                                             : QColor(colour);
    QCOMPARE(widget->palette().color(QPalette::Active, role), expected);
    // The colour must also hold while another window is active; setting the active group alone
    // would change the look whenever focus leaves the program.
    QCOMPARE(widget->palette().color(QPalette::Inactive, role), expected);
    // Disabled controls are greyed whatever their colour; the panels are never disabled.
    if (widget->metaObject() != &QFrame::staticMetaObject)
        QCOMPARE(widget->palette().color(QPalette::Disabled, role),
             QApplication::palette(widget).color(QPalette::Disabled, role));
}

void TestLayout::stackingOrder()
{
    // Later siblings are drawn over earlier ones.
    const QObjectList children = m_window->window->children();
    // Position of a named control in the window's child list, which is also its drawing order; -1
    // for a name that is not among the direct children.
    auto at = [&](const char *name) {
        return children.indexOf(m_window->find(QString::fromLatin1(name)));
    };
    const char *const drawn[] = {"Shape4", "Shape3", "Shape2", "bord_bol", "bg_bola"};
    // Comparing neighbours is enough, because the order carries along the chain. A failure names
    // the later of the two.
    for (std::size_t i = 1; i < std::size(drawn); ++i)
        QVERIFY2(at(drawn[i - 1]) < at(drawn[i]), drawn[i]);

    // Highest index of a label so far. Comparing a control with it places that control above the
    // labels as a group.
    int lastLabel = -1;
    // Only direct children appear in the index list; a label nested inside another control would
    // come back as -1.
    for (QLabel *label : m_window->window->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        // The ball's background is itself a QLabel and cannot be asked to lie above itself.
        if (label->objectName() == QLatin1String("bg_bola"))
            continue;
        QVERIFY2(at("bg_bola") < children.indexOf(label), qPrintable(label->objectName()));
        lastLabel = qMax(lastLabel, int(children.indexOf(label)));
    }
    const char *const controls[] = {"b_ok", "b_ini", "b_close", "ck_db", "ck_grab", "tlin",
                                    "orden", "snro", "fec", "ncar", "grilla"};
    for (const char *control : controls)
        QVERIFY2(lastLabel < at(control), control);
}

// Checks the panels by their painted pixels, so a border or fill that is set but not drawn fails.
void TestLayout::panels()
{
    struct Panel
    {
        QFrame *frame;
        int border;
        QColor fill; // invalid: no fill
    };
    const Panel panels[] = {
        {m_window->find<QFrame>("Shape4"), 1, QColor(0xEB, 0xEB, 0xD8)},
        {m_window->find<QFrame>("Shape3"), 1, Qt::white},
        {m_window->find<QFrame>("Shape2"), 1, Qt::white},
        {m_window->find<QFrame>("bord_bol"), 2, QColor()},
    };
    for (const Panel &p : panels) {
        // grab() paints the frame and its own children. The labels and fields over a panel are its
        // siblings, so they do not appear in the image and cannot cover the sampled points.
        const QImage image = p.frame->grab().toImage();
        const QString name = p.frame->objectName();
        // Last column and last row, since pixels count from 0.
        const int w = image.width() - 1;
        const int h = image.height() - 1;
        // After the four outer corners come the innermost border pixels: at the top left and at
        // the middle of the bottom edge. For "bord_bol", 210 by 136 with a border of 2, those are
        // (1, 1) and (104, 134), which shows that the border really is two pixels thick.
        for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h),
                                    QPoint(p.border - 1, p.border - 1), QPoint(w / 2, h - p.border + 1)})
            QVERIFY2(image.pixelColor(corner) == QColor(Qt::black), qPrintable(name));
        // A few pixels past the border, (4, 4) for a one-pixel border, clear of the edge itself.
        const QPoint inside(p.border + 3, p.border + 3);
        if (p.fill.isValid()) {
            QVERIFY2(image.pixelColor(inside) == p.fill, qPrintable(name));
            QVERIFY(p.frame->autoFillBackground());
        } else {
            // The first pixel past the border, (2, 2) for "bord_bol", must not be black; this
            // keeps the border from being thicker than stated.
            QVERIFY2(image.pixelColor(p.border, p.border) != QColor(Qt::black), qPrintable(name));
            QVERIFY(!p.frame->autoFillBackground());
        }
    }
}

// Each row ties one theme colour to a control and the palette role in which it must arrive. The
// board's colour has two rows because "grilla" and "orden" share it.
void TestLayout::coloursFromTheHallsTheme_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::newRow("the game fields' panel") << swatch::MainPanel << "Shape4" << int(QPalette::Window);
    QTest::newRow("the prizes' panel") << swatch::MainSheet << "Shape3" << int(QPalette::Window);
    QTest::newRow("a panel's border") << swatch::MainPanelEdge << "Shape2" << int(QPalette::WindowText);
    QTest::newRow("the board") << swatch::MainBoard << "grilla" << int(QPalette::Base);
    QTest::newRow("the order of exit's background") << swatch::MainBoard << "orden" << int(QPalette::Base);
    QTest::newRow("the bote's line") << swatch::MainBote << "l_bote" << int(QPalette::WindowText);
}

// The window's colours beyond the layout's own come from the theme in the
// program folder, which a hall may have changed.
void TestLayout::coloursFromTheHallsTheme()
{
    QFETCH(QString, element);
    QFETCH(QString, control);
    QFETCH(int, role);
    // The changed window must show this colour and the ordinary one must not. Without the second
    // half, a row whose built-in colour happened to be the same would pass with the theme ignored.
    const QColor changed(0x12, 0x34, 0x56);
    QTemporaryDir dir;
    const QString file = testing::ThemeWithSwatches(dir, {{element, changed}});
    QVERIFY(!file.isEmpty());
    // A world of its own, since the one in m_window already has a window built with the built-in
    // colours. The order matters: store, img folder and theme file all come before the window is
    // constructed.
    FakeWorld world;
    QVERIFY(world.makeStore());
    QVERIFY(QDir(world.folder()).mkpath(QStringLiteral("img")));
    // QFile::copy() creates no folders and refuses to overwrite, so the img folder must exist and
    // the file must not. The path is joined without a separator, so folder() has to end in a
    // slash.
    QVERIFY(QFile::copy(file, world.folder() + QStringLiteral("img/zovev.svg")));
    // Declared after its world, so it is destroyed before it.
    Tf_main window(world.seams());
    window.ensurePolished();
    auto *shown = window.findChild<QWidget *>(control);
    QVERIFY(shown);
    QCOMPARE(shown->palette().color(QPalette::Active, QPalette::ColorRole(role)), changed);
    // The same control in the built-in theme's colour.
    QVERIFY(m_window->find(control)->palette().color(QPalette::Active, QPalette::ColorRole(role)) != changed);
}

// A 20 by 10 picture in the 200 by 130 label must be painted pixel for pixel from the top left
// corner, neither stretched nor centred.
void TestLayout::ballPictureKeepsItsSize()
{
    QLabel *picture = m_window->find<QLabel>("bg_bola");
    // Before a ball is drawn the label has no picture.
    QVERIFY(picture->pixmap().isNull());

    QPixmap small(20, 10);
    small.fill(Qt::red);
    picture->setPixmap(small);
    const QImage shown = picture->grab().toImage();
    // (0, 0) and (19, 9) are the picture's first and last pixels, and the next column and row must
    // already be free of red. (100, 65) is the label's middle, which scaling or centring would
    // have turned red.
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(19, 9), QColor(Qt::red));
    QVERIFY(shown.pixelColor(20, 9) != QColor(Qt::red));
    QVERIFY(shown.pixelColor(19, 10) != QColor(Qt::red));
    QVERIFY(shown.pixelColor(100, 65) != QColor(Qt::red));
}

void TestLayout::lastBallStaysCentred_data()
{
    QTest::addColumn<QString>("ball");
    QTest::newRow("one digit") << "7";
    QTest::newRow("two digits") << "88";
}

void TestLayout::lastBallStaysCentred()
{
    QFETCH(QString, ball);
    QLabel *bola = m_window->find<QLabel>("bola");
    // The window starts with "0" here; one and two digits differ in width, which is what could
    // shift the figure.
    bola->setText(ball);
    // adjustSize() would normally fit a label to its text. Here it must leave the box at 72 by 90,
    // or the number would move on the picture behind it.
    bola->adjustSize();
    QCOMPARE(bola->size(), QSize(72, 90));

    const QImage image = bola->grab().toImage();
    QRect figure;
    // Pixels with a lightness under 96, on a scale of 0 to 255, are taken as the digits; paler
    // smoothing at their edges is left out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 96)
                figure |= QRect(x, y, 1, 1);
    // An empty rectangle has no meaningful edges, so the margins below may be compared only after
    // this.
    QVERIFY(!figure.isEmpty());
    // The right margin is the last column minus the figure's last column. In the 72 pixel box a
    // figure from 20 to 51 has 20 pixels on the left and 71 - 51 = 20 on the right. A difference
    // of 2 is allowed for uneven digit shapes and rounding.
    QVERIFY2(qAbs(figure.left() - (image.width() - 1 - figure.right())) <= 2,
             qPrintable(QStringLiteral("%1..%2").arg(figure.left()).arg(figure.right())));
    // At the top of its box: the figures start within the first third.
    QVERIFY(figure.top() < image.height() / 3);
}

void TestLayout::buttonPictures()
{
    for (QPushButton *button : m_window->window->findChildren<QPushButton *>()) {
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
        QCOMPARE(button->iconSize(), QSize(32, 32));
    }

    // The close button shows its picture alone, centred.
    QPushButton *close = m_window->find<QPushButton>("b_close");
    QVERIFY(close->text().isEmpty());
    const QImage image = close->grab().toImage();
    // A bare button of the same size, without text or icon, serves as the reference. An icon can
    // be non-null and still paint nothing, so the two images are compared.
    const QImage blank = [&] {
        QPushButton plain;
        plain.resize(close->size());
        return plain.grab().toImage();
    }();
    QVERIFY(image != blank);
}

// Rows are named after the fields. The value column is what the typed field holds, not the text it
// displays, which may carry formatting of its own.
void TestLayout::fields_data()
{
    QTest::addColumn<QString>("value"); // the value as the field holds it
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("alignment");

    const int right = int(Qt::AlignRight);
    const int left = int(Qt::AlignLeft);
    const int any = 32767; // QLineEdit's own limit
    QTest::newRow("tlin") << "0" << true << any << right;
    QTest::newRow("tbin") << "0" << true << any << right;
    QTest::newRow("trec") << "0" << true << any << right;
    QTest::newRow("tcaja") << "0" << true << any << right;
    QTest::newRow("vcar") << "0" << false << any << right;
    // At most three characters: the percentages' rule takes 0 to 999 (a
    // length limit would cut a pasted "1984" to 198 without a word).
    QTest::newRow("plin") << "20" << false << any << right;
    QTest::newRow("pbin") << "75" << false << any << right;
    QTest::newRow("pcaja") << "5" << false << any << right;
    QTest::newRow("snro") << "0" << true << any << right;
    QTest::newRow("ncar") << "0" << false << any << right;
    // No date is set at start; the empty string stands for a null date.
    QTest::newRow("fec") << "" << false << any << right;
    QTest::newRow("orden") << "(10) (25) (89)" << true << any << left;
}

void TestLayout::fields()
{
    QFETCH(QString, value);
    QFETCH(bool, readOnly);
    QFETCH(int, maxLength);
    QFETCH(int, alignment);

    Field *field = m_window->find<Field>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(field);
    // Reads the value through whichever of the four typed fields this one is; "plin" holding the
    // number 20 gives "20". A field of none of these types leaves the string null, which matches
    // only an expected empty value.
    QString held;
    if (auto *whole = qobject_cast<IntegerEdit *>(field))
        held = QString::number(whole->value());
    else if (auto *amount = qobject_cast<AmountEdit *>(field))
        held = QString::number(amount->value());
    else if (auto *date = qobject_cast<DateEdit *>(field))
        held = date->date().isNull() ? QString() : date->date().toString(Qt::ISODate);
    else if (auto *line = qobject_cast<TextLine *>(field))
        held = line->value();
    QCOMPARE(held, value);
    // A null date must also look empty, with no placeholder or zero date in the field.
    if (value.isEmpty())
        QVERIFY(field->text().isEmpty());

    QCOMPARE(field->isReadOnly(), readOnly);
    QCOMPARE(field->maxLength(), maxLength);
    // alignment() also carries the vertical bits, so they are masked off before comparing with the
    // plain left or right value.
    QCOMPARE(int(field->alignment() & Qt::AlignHorizontal_Mask), alignment);
    // Of the names in fields_data(), only "plin", "pbin" and "pcaja" begin with p. A new row with
    // that initial would be treated as a percentage and must be an IntegerEdit, or the cast gives
    // null.
    if (QByteArray(QTest::currentDataTag()).startsWith('p')) {
        auto *percentage = qobject_cast<IntegerEdit *>(field);
        QCOMPARE(percentage->rule().minimum(), 0);
        QCOMPARE(percentage->rule().maximum(), 999);
    }
}

// States for each field on which side its label sits and how many pixels separate them.
// labelFollowsItsField() uses the same rows.
void TestLayout::boundLabels_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("gap");

    const int above = int(LabelPlace::Above);
    const int leftOf = int(LabelPlace::Left);
    const int rightOf = int(LabelPlace::Right);
    QTest::newRow("tlin") << leftOf << 5;
    QTest::newRow("tbin") << leftOf << 5;
    QTest::newRow("trec") << leftOf << 5;
    QTest::newRow("orden") << above << 1;
    QTest::newRow("plin") << rightOf << 5;
    QTest::newRow("pbin") << rightOf << 5;
    QTest::newRow("pcaja") << rightOf << 5;
    QTest::newRow("tcaja") << above << 1;
    QTest::newRow("snro") << above << 1;
    QTest::newRow("fec") << above << 1;
    QTest::newRow("vcar") << above << 1;
    QTest::newRow("ncar") << above << 1;
}

// Checks the rule that places a label from its field's geometry. It covers the labels whose rows
// in controls_data() give no position.
void TestLayout::boundLabels()
{
    QFETCH(int, place);
    QFETCH(int, gap);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    Field *field = m_window->find<Field>(name);
    QLabel *label = m_window->find<QLabel>(name + QStringLiteral("_label"));
    QVERIFY(field && label);
    // The label the field knows must be the very one found by name, so a second label with the
    // same caption would not do.
    QCOMPARE(field->boundLabel(), label);

    const QRect f = field->geometry();
    const QRect l = label->geometry();
    switch (LabelPlace(place)) {
    case LabelPlace::Above:
        QCOMPARE(l.left(), f.left());
        // bottom() is the last row inside the label, so 1 is added to reach the row below it.
        // "snro_label" has top 380 and height 17, so its bottom is 396; with a gap of 1 the field
        // must start at 398.
        QCOMPARE(l.bottom() + 1 + gap, f.top());
        QCOMPARE(l.width(), f.width());
        break;
    case LabelPlace::Left:
        // "tlin" starts at 376, so its label's last column must be 370 whatever the caption's
        // width: the label grows to the left.
        QCOMPARE(l.right() + 1 + gap, f.left());
        // Centred on the field's height in whole pixels; an odd pixel left over goes below the
        // label.
        QCOMPARE(l.top(), f.top() + (f.height() - l.height()) / 2);
        break;
    case LabelPlace::Right:
        // "plin" starts at 264 and is 48 wide, so its last column is 311 and the label must start
        // at 317.
        QCOMPARE(l.left(), f.right() + 1 + gap);
        QCOMPARE(l.top(), f.top() + (f.height() - l.height()) / 2);
        break;
    }
    // The whole caption shows.
    QVERIFY(l.width() >= label->sizeHint().width());
    // Labels above a field have their height from the layout, so it is checked that a line of
    // their font fits in it.
    QVERIFY(l.height() >= label->fontMetrics().height());
}

void TestLayout::labelFollowsItsField_data()
{
    // The test reads only the row tags, to run once for each bound label; place and gap play no
    // part in it.
    boundLabels_data();
}

void TestLayout::labelFollowsItsField()
{
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    Field *field = m_window->find<Field>(name);
    QLabel *label = field->boundLabel();
    QVERIFY(label);
    QWidget *window = m_window->window.get();
    // Shown for real, so hide() and show() below act on visible widgets and send their events.
    window->show();

    // The label must agree with its field from the start. "fec" and others begin disabled, so the
    // first setEnabled(false) changes nothing for them and the label has to be grey already.
    QCOMPARE(label->isEnabled(), field->isEnabled());
    field->setEnabled(false);
    QVERIFY(!label->isEnabled());
    field->setEnabled(true);
    QVERIFY(label->isEnabled());

    field->hide();
    QVERIFY(!label->isVisibleTo(window));
    field->show();
    QVERIFY(label->isVisibleTo(window));
}

// Compares the full order, disabled controls included, since nextInFocusChain() looks at neither
// the enabled state nor the focus policy. tabKeyAfterStartUp() covers what the key really reaches.
void TestLayout::tabOrderOfTheLayout()
{
    const QStringList expected = {
        "tlin", "tbin", "trec", "orden", "ck_db", "plin", "ck_caj", "pbin", "ck_voz",
        "ck_grab", "pcaja", "tcaja", "snro", "fec", "vcar", "ncar", "b_ok", "grilla",
        "b_ini", "b_bola", "b_lin", "b_bin", "b_cgen", "b_vcaj", "b_close"};

    QStringList chain;
    QWidget *start = m_window->find<QWidget>("tlin");
    QWidget *w = start;
    do {
        // The ring also holds widgets outside the list, such as labels and inner parts of
        // controls; these are passed over, and the relative order of the rest is compared.
        if (expected.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
        // The chain is a closed ring, so the walk ends when it is back at "tlin".
        w = w->nextInFocusChain();
    } while (w != start);
    QCOMPARE(chain, expected);

    // snro keeps its place but the Tab key passes over it.
    QVERIFY(!(m_window->find<QWidget>("snro")->focusPolicy() & Qt::TabFocus));
    // A click can still put the caret there, for instance to copy the number.
    QVERIFY(m_window->find<QWidget>("snro")->focusPolicy() & Qt::ClickFocus);
}

void TestLayout::tabKeyAfterStartUp()
{
    Tf_main &window = *m_window->window;
    window.show();
    window.activateWindow();
    // Keyboard focus exists only in an active window; without the wait, focusWidget() could still
    // be null.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(m_window->find<QCheckBox>("ck_db")->isChecked());
    // Start-up leaves the focus on the button for a new game, so the turn below starts from there.
    QCOMPARE(QApplication::focusWidget(), m_window->find<QPushButton>("b_ini"));

    // One full turn of the Tab key over the enabled controls.
    const QStringList expected = {"b_vcaj", "b_close", "tlin", "tbin", "trec", "orden",
                                  "ck_voz", "ck_grab", "tcaja", "grilla", "b_ini"};
    // From "b_ini" the key goes straight to "b_vcaj", because "b_bola", "b_lin", "b_bin" and
    // "b_cgen" are disabled. From "tcaja" it jumps to "grilla": "snro" takes focus by click only,
    // and "fec", "vcar", "ncar" and "b_ok" are disabled.
    QStringList reached;
    // One press per expected name, eleven in all, with the last one landing back on "b_ini". Each
    // press goes to the widget that has the focus at that moment.
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(reached, expected);
    // Moving the focus through the fields must not raise a message, so the fake dialogs' log stays
    // empty.
    QVERIFY(m_window->world.dialogs.log.isEmpty());
}

void TestLayout::board()
{
    QTableWidget *board = m_window->find<QTableWidget>("grilla");
    QCOMPARE(board->columnCount(), 10);
    QCOMPARE(board->rowCount(), 9);
    for (int c = 0; c < board->columnCount(); ++c)
        QCOMPARE(board->columnWidth(c), 49);
    for (int r = 0; r < board->rowCount(); ++r)
        QCOMPARE(board->rowHeight(r), 49);
    // The cells fill the board, with no room for headers or scroll bars.
    QVERIFY(board->horizontalHeader()->isHidden());
    QVERIFY(board->verticalHeader()->isHidden());
    QCOMPARE(board->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(board->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Ten columns of 49 need 490 pixels and nine rows need 441, inside a board of 495 by 446. The
    // two upper bounds keep the spare space below one more column or row.
    QVERIFY(board->viewport()->width() >= 10 * 49);
    QVERIFY(board->viewport()->height() >= 9 * 49);
    QVERIFY(board->viewport()->width() < 10 * 49 + 49);
    QVERIFY(board->viewport()->height() < 9 * 49 + 49);

    QCOMPARE(board->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(board->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(board->focusPolicy() & Qt::TabFocus);
    // A cell may have no item at all or an item without text; either counts as empty.
    for (int r = 0; r < board->rowCount(); ++r)
        for (int c = 0; c < board->columnCount(); ++c)
            QVERIFY(!board->item(r, c) || board->item(r, c)->text().isEmpty());
}

void TestLayout::boardColours()
{
    QTableWidget *board = m_window->find<QTableWidget>("grilla");
    QWidget *window = m_window->window.get();
    window->show();
    window->activateWindow();
    // Without an active window the board could not take the focus, and the test would not cover
    // the highlighted cell.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The current cell of a board with the focus is drawn like any other.
    board->setFocus();
    board->setCurrentCell(0, 0);
    QVERIFY(board->hasFocus());

    // The viewport is grabbed rather than the board, so the image leaves out the frame and its
    // coordinates match columnViewportPosition() and rowViewportPosition().
    const QImage image = board->viewport()->grab().toImage();
    const QColor background(0x23, 0x23, 0x23);
    const QColor lines(0x58, 0x58, 0x58);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 10; ++c) {
            // The cell is 49 pixels wide and high with its line included: cell (0, 0) covers 0 to
            // 48, and its lines lie at x = 48 and y = 48.
            const QRect cell(board->columnViewportPosition(c), board->rowViewportPosition(r), 49, 49);
            // The line between cells lies on the last column and row of each cell.
            QCOMPARE(image.pixelColor(cell.right(), cell.center().y()), lines);
            QCOMPARE(image.pixelColor(cell.center().x(), cell.bottom()), lines);
            // Stops short of bottom() and right(), leaving the 48 by 48 pixels inside the lines.
            // One pixel of another colour, such as a focus frame or a selection tint, fails and is
            // reported with its place.
            for (int y = cell.top(); y < cell.bottom(); ++y)
                for (int x = cell.left(); x < cell.right(); ++x)
                    if (image.pixelColor(x, y) != background)
                        QFAIL(qPrintable(QStringLiteral("cell %1,%2 is not plain at %3,%4")
                                             .arg(r).arg(c).arg(x).arg(y)));
        }
    }
}

// Rows take different columns and item alignments, so a delegate that honoured the item's own wish
// would push a figure off centre.
void TestLayout::boardFiguresAreCentred_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment"); // as the item asks; the board centres anyway
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("two digits") << "88" << int(Qt::AlignCenter) << 8 << 7;
    QTest::newRow("item asks for the left") << "07" << int(Qt::AlignLeft | Qt::AlignTop) << 0 << 6;
    QTest::newRow("one digit") << "1" << int(Qt::AlignRight | Qt::AlignBottom) << 4 << 0;
}

void TestLayout::boardFiguresAreCentred()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(int, row);
    QFETCH(int, column);

    QTableWidget *board = m_window->find<QTableWidget>("grilla");
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::Alignment(alignment));
    // The table takes ownership of the item, so it is not deleted here.
    board->setItem(row, column, item);

    const QImage image = board->viewport()->grab().toImage();
    // 48 rather than 49, so the line at the right and bottom is left out and does not shift the
    // centre.
    const QRect cell(board->columnViewportPosition(column), board->rowViewportPosition(row), 48, 48);
    const QRect figure = FigureBounds(image, cell);
    QVERIFY(!figure.isEmpty());
    // The strokes of the figures are solid #FF9428 where no edge smooths them.
    QVERIFY(Count(image, figure, QColor(0xFF, 0x94, 0x28)) > 0);
    // Both ends are inclusive. Column 7 starts at 343 and its last inner column is 390, so a
    // figure from 351 to 382 leaves 8 pixels on either side.
    const int leftRoom = figure.left() - cell.left();
    const int rightRoom = cell.right() - figure.right();
    const int topRoom = figure.top() - cell.top();
    const int bottomRoom = cell.bottom() - figure.bottom();
    QVERIFY2(qAbs(leftRoom - rightRoom) <= 2,
             qPrintable(QStringLiteral("left %1, right %2").arg(leftRoom).arg(rightRoom)));
    // Figures have no descenders, so a little more room is left below them.
    QVERIFY2(qAbs(topRoom - bottomRoom) <= 4,
             qPrintable(QStringLiteral("top %1, bottom %2").arg(topRoom).arg(bottomRoom)));
    // Tahoma at 35 pixels: the digits stand about 25 pixels tall.
    QVERIFY(figure.height() >= 20);
}

void TestLayout::typing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("changes");

    // The refused rows cover two causes: a character the field does not accept, and a field that
    // is read-only. The letter e matters for amounts because scientific notation would admit it.
    // The last row shows that a proper digit does arrive, so the others do not pass merely because
    // no key gets through.
    QTest::newRow("letter, whole number") << "plin" << "a" << false;
    QTest::newRow("letters, cards sold") << "ncar" << "xyz" << false;
    QTest::newRow("letter, amount") << "vcar" << "e" << false;
    QTest::newRow("digit, read-only amount") << "tlin" << "5" << false;
    QTest::newRow("digit, read-only game number") << "snro" << "5" << false;
    QTest::newRow("digit, whole number") << "pbin" << "5" << true;
}

void TestLayout::typing()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(bool, changes);

    Field *edit = m_window->find<Field>(field);
    QVERIFY(edit);
    // "plin", "pbin", "vcar" and "ncar" start disabled, and a disabled widget ignores keys.
    // Without this the refused rows would pass for the wrong reason and the accepted one would
    // fail.
    edit->setEnabled(true);
    // Puts the caret at the end without a selection, so the key adds to the value instead of
    // replacing it: "75" becomes "755", still within 0 to 999.
    edit->end(false);
    const QString before = edit->text();
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text() != before, changes);
    // A refused key is dropped quietly, with no dialog to interrupt the operator.
    QVERIFY(m_window->world.dialogs.log.isEmpty());
}

// Expands to main(), which creates the QApplication that widgets need and then runs the slots. The
// definition below it may follow because the class has already declared it; the .moc include at
// the end is needed because the class with Q_OBJECT lives in a source file.
QTEST_MAIN(TestLayout)

// The widest date the game can show fits beside the calendar button, in the
// font the field ends up with.
void TestLayout::gameDateReadsWhole()
{
    auto *fec = m_window->window->findChild<DateEdit *>(QStringLiteral("fec"));
    QVERIFY(fec);
    fec->setDate(QDate(2026, 12, 28));
    // Day and month take two digits and the year four, so the text is ten characters long.
    QCOMPARE(fec->text(), QStringLiteral("28/12/2026"));
    // The text has what is left of the field after the calendar button and 8 pixels of allowance:
    // with a 16 pixel button in the 96 pixel field, that would be 72.
    const int room = fec->width() - fec->calendarButton()->width() - 8;
    // Measured in the field's own font, which controls() allows to be up to four pixels smaller
    // than the layout's 16. On failure the message gives the size actually used.
    QVERIFY2(QFontMetrics(fec->font()).horizontalAdvance(fec->text()) <= room,
             qPrintable(QString::number(fec->font().pixelSize())));
}

#include "tst_layout.moc"
