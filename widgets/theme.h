#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

// The program's artwork, read from one SVG file (assets/theme/zovev.svg) that
// a designer edits in Inkscape: each picture is an element named by its id,
// drawn with QtSvg at the size it is shown at and kept. The program reads the
// file laid out in its folder (img/zovev.svg), so a hall's pictures change by
// editing that file; the copy built into the program is read when there is
// none, and by the parts of the program that have no folder (the tools).
//
// An element the file lacks is logged (zq.theme) and drawn as a plain grey
// placeholder: the game goes on without it.
namespace zq::theme {

// The names of the elements the program draws.
namespace element {
inline constexpr char Database[] = "icon-database";   // the store of games
inline constexpr char New[] = "icon-new";             // "Nuevo": a fresh sheet with a plus
inline constexpr char Save[] = "icon-save";           // keep the game: a diskette
inline constexpr char Cash[] = "icon-cash";           // "Ver Caja": a note behind two stacks of coins
inline constexpr char Calendar[] = "icon-calendar";   // the date of the game
inline constexpr char Close[] = "icon-close";         // close the program
inline constexpr char Play[] = "icon-play";           // "Jugar!"
inline constexpr char Trophy[] = "icon-trophy";       // "PREMIO": the prize cup
inline constexpr char Line[] = "icon-line";           // "LINEA!": a completed row of balls
inline constexpr char Speaker[] = "icon-speaker";     // the voice
inline constexpr char Check[] = "icon-check";         // a claim confirmed
inline constexpr char Info[] = "icon-info";           // information for the operator
inline constexpr char Board[] = "icon-board";         // the board of the 90 balls
inline constexpr char Ball[] = "icon-ball";           // the ball button
inline constexpr char Printer[] = "icon-printer";     // "Generar": cards coming out of the printer
inline constexpr char Magnifier[] = "icon-magnifier"; // "Localizar": look up the stored games
inline constexpr char Globe[] = "icon-globe";         // the card-generator page on the web
inline constexpr char WindowIcon[] = "window-icon";   // the program's own icon
// The last ball's pictures: 200 x 130, the number written on the light disc.
inline constexpr char RedBall[] = "ball-red";
inline constexpr char BlueBall[] = "ball-blue";
inline constexpr char GreenBall[] = "ball-green";
} // namespace element

// The 17 button pictures, in the order of the program's picture list.
const std::vector<const char *> &ButtonIcons();

// The copy built into the program.
QString BuiltInFile();

// A picture to draw ahead: an element at a size.
struct Picture
{
    QString element;
    QSize size;
};

// Reads the theme from `file` (the built-in one when it is empty or cannot
// be read, which is logged) on a thread of its own, drawing there the
// pictures `ahead` meanwhile, so that a window built on the main thread finds
// them drawn. What was drawn from the theme before is dropped.
void Load(const QString &file, const std::vector<Picture> &ahead = {});

// The file the pictures come from now; the built-in one until Load().
QString CurrentFile();

// Counts the themes loaded: a picture kept from an earlier count is stale.
int Generation();

bool HasElement(const QString &element);

// Draws the element with its frame (the group's "-frame" rectangle, else its
// bounds) filling `target`. Any thread.
void Paint(QPainter &painter, const QString &element, const QRectF &target);

// The element drawn to `size`, drawn once per element and size. Any thread.
QImage Image(const QString &element, const QSize &size);

// The same picture as a pixmap, kept in Qt's pixmap cache. GUI thread only.
QPixmap Pixmap(const QString &element, const QSize &size);

// An icon drawn from the element at each size it is shown at, the same icon
// at each request; `sizes` are the sizes it says it has. A greyed or
// highlighted one is the style's own variant of it, as for any icon.
QIcon Icon(const QString &element, const QList<QSize> &sizes = {QSize(32, 32), QSize(64, 64)});

// The program's icon at 16, 32 and 64 pixels.
QIcon WindowIcon();

} // namespace zq::theme
