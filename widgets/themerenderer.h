#pragma once

#include <QColor>
#include <QString>

#include <memory>

namespace zq {

// The names of the theme's swatches: elements whose fill is a colour of the
// program, besides its pictures. A designer changes a colour by changing the
// swatch's fill in the theme file.
namespace swatch {
// The hall's screen.
inline constexpr char HallBackground[] = "colour-hall-background";
inline constexpr char HallBackgroundLow[] = "colour-hall-background-low";
inline constexpr char HallPanel[] = "colour-hall-panel";
inline constexpr char HallInk[] = "colour-hall-ink";
inline constexpr char HallMuted[] = "colour-hall-muted";
inline constexpr char HallDimCell[] = "colour-hall-dim-cell";
inline constexpr char HallDimNumber[] = "colour-hall-dim-number";
inline constexpr char HallLitCell[] = "colour-hall-lit-cell";
inline constexpr char HallLitNumber[] = "colour-hall-lit-number";
inline constexpr char HallGold[] = "colour-hall-gold";
inline constexpr char HallConfirmed[] = "colour-hall-confirmed";
inline constexpr char HallRejected[] = "colour-hall-rejected";
inline constexpr char HallBallNumber[] = "colour-hall-ball-number";
// The body of each ball picture, and of a picture of no known colour.
inline constexpr char BallRed[] = "colour-ball-red";
inline constexpr char BallBlue[] = "colour-ball-blue";
inline constexpr char BallGreen[] = "colour-ball-green";
inline constexpr char BallOther[] = "colour-ball-other";
// The main window.
inline constexpr char MainBoard[] = "colour-main-board";
inline constexpr char MainBoardLines[] = "colour-main-board-lines";
inline constexpr char MainPanel[] = "colour-main-panel";
inline constexpr char MainSheet[] = "colour-main-sheet";
inline constexpr char MainPanelEdge[] = "colour-main-panel-edge";
inline constexpr char MainBote[] = "colour-main-bote";
// The claim question: the card shown and the verdict under it.
inline constexpr char ClaimPaper[] = "colour-claim-paper";
inline constexpr char ClaimBlank[] = "colour-claim-blank";
inline constexpr char ClaimCell[] = "colour-claim-cell";
inline constexpr char ClaimNumber[] = "colour-claim-number";
inline constexpr char ClaimMarked[] = "colour-claim-marked";
inline constexpr char ClaimMarkedNumber[] = "colour-claim-marked-number";
inline constexpr char ClaimCompleteRow[] = "colour-claim-complete-row";
inline constexpr char VerdictValid[] = "colour-verdict-valid";
inline constexpr char VerdictLate[] = "colour-verdict-late";
inline constexpr char VerdictRefused[] = "colour-verdict-refused";
// The cash report.
inline constexpr char CajaDateLabel[] = "colour-caja-date-label";
inline constexpr char CajaTotalLabel[] = "colour-caja-total-label";
inline constexpr char CajaRule[] = "colour-caja-rule";
inline constexpr char CajaAlternateRow[] = "colour-caja-alternate-row";
inline constexpr char CajaOverridden[] = "colour-caja-overridden";
// The printed cash report: its rules and its titles' shade, always from the
// built-in theme.
inline constexpr char PaperRule[] = "colour-paper-rule";
inline constexpr char PaperShade[] = "colour-paper-shade";
} // namespace swatch

// Reads the program's colours from the theme's swatches, as elements: each
// colour is the fill of the element of that name. The windows are given one
// renderer, read from the hall's theme file, and share its reading (a copy
// is cheap). A swatch the hall's file lacks is taken from the built-in theme;
// one that neither has is logged (zq.theme) and given as the placeholder's
// grey, and the window goes on.
class ThemeRenderer
{
public:
    // The built-in theme.
    ThemeRenderer();
    // The theme in `file`: the built-in one when it is empty, cannot be read
    // or is no SVG, which is logged.
    explicit ThemeRenderer(const QString &file);

    // The fill of the element `element` ("colour-main-board").
    QColor colour(const QString &element) const;
    QColor colour(const char *element) const { return colour(QLatin1String(element)); }

    // The file the colours were read from.
    QString file() const;

    struct Swatches;

private:
    std::shared_ptr<const Swatches> m_swatches;
};

} // namespace zq
