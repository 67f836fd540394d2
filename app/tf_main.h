#pragma once

#include "store/gamestore.h"
#include "game/gamecore.h"
#include "app/seams.h"
#include "app/operatorview.h"
#include "central/centrallink.h"
#include "evening/evening.h"
#include "session/storeevening.h"
#include "widgets/themerenderer.h"

#include <QPixmap>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QKeySequence;
class QLabel;
class QPushButton;
namespace Ui { class Tf_main; }

namespace zq {

class Tf_caja;
class HallDisplay;
class HallScreens;

// The main window: the operator's working surface and what the hall sees.
// Its handlers read their fields and call the game core. After each of the
// core's signals the window derives what it shows of the game (OperatorView)
// and repaints what differs from what it last painted.
class Tf_main : public QWidget
{
    Q_OBJECT
public:
    explicit Tf_main(const Seams &seams, QWidget *parent = nullptr);
    ~Tf_main() override;

    Ui::Tf_main *form() const { return ui.get(); }
    GameStore &store() { return m_store; }
    // The game as the windows show it, and the hall's display of it.
    const GameCore &game() const { return m_core; }
    HallDisplay &hallDisplay() { return *m_hallDisplay; }
    // The link to the central store, made when the store first opens.
    CentralLink *central() { return m_central.get(); }
    HallScreens &hallScreens() { return *m_hallScreens; }
    // The colours of the program's windows, read from the theme in its folder.
    const ThemeRenderer &theme() const { return m_theme; }

public slots:
    // Runs when the main window becomes the program's focused window: when it is
    // first shown and each time a cash report window closes.
    void FormActivate();

    void b_iniClick();
    void b_okClick();
    void b_bolaClick();
    void b_linClick();
    void b_binClick();
    void b_cgenClick();
    void b_vcajClick();
    void b_closeClick();
    // A click on the last-ball picture, or the key R: the last ball is called again.
    void bg_bolaClick();
    void ck_cajChange();
    void ncarExit();
    void trecExit();
    void plinClick();
    void plinEnter();
    void pbinClick();
    void pbinEnter();
    // F11: opens or closes the hall's display.
    void hallKeyPress();
    // F2: the "Ajustes" window, the hall's settings.
    void ajustesKeyPress();
    // F3: "Programa de la sesión"; F4: "Cerrar sesión".
    void programaKeyPress();
    void cerrarSesionKeyPress();

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter and the keypad's Enter press the focused button, as Space does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The window is built in these steps, in this order.
    // The form: its layout, pictures and colours, and its fields' limits.
    void setUpForm();
    // The game core's services over the store: the clock, the card check,
    // the bote and whether late claims are paid.
    void setUpGameServices();
    // What the store tells the window: its recovery and its lock wait.
    void setUpStoreServices();
    // The bote's line over the top of the window, and its contribution over
    // the house share.
    void setUpBoteLine();
    // The buttons' and keys' commands, under the handler guard.
    void setUpCommands();
    // The views: after each of the core's changes, what the window paints.
    void connectViews();

    bool OpenStore();
    // The first time the store opens: the hall's identity is made if it has
    // none, and its games not yet sent go to the central store when one is set.
    void startCentral();
    // The title carries the central store's state when one is set.
    void paintCentralState();
    // The first time the store opens: a game the program lost before it
    // closed (a power cut) is offered, and taken up where it stopped.
    void offerInterruptedGame();
    void resumeGame(const InterruptedGame &game);
    // Writes an incident for the session's acta. One the store cannot take
    // (a full disk) is kept and written after the next ball or game the store
    // takes; the store's words then, empty when it was written.
    QString keepIncident(const IncidentRecord &incident);
    QString writeKeptIncidents();
    GameSetUp setUpOnScreen() const;
    // Draws a ball, then lets the window repaint before the next press.
    void drawBallAndRepaint();
    // What the window shows of the game, from the core as it stands: only
    // the controls whose part of the view changed are painted again.
    void paintGame();
    void paintView(const OperatorView &view);
    // The set-up fields the operator fills in: emptied for a new game, and
    // put back as they were for a game taken up again.
    void clearSetUpForm();
    void fillSetUpForm();
    void paintSetUpFields(bool open);
    void paintBoard(const QVector<int> &balls);
    void showBallPicture(const QString &name);
    void setBoardCell(int row, int column, const QString &text);
    // The folder of the running executable: see ProgramFolder().
    QString executableFolder() const;
    // Where the store, its copies and the sounds are: see WorkingFolder().
    QString dataFolder() const;
    // The store's copy of the day, made after each stored game.
    void makeDailyCopy();
    void focusIfEnabled(QWidget *widget);
    // An action of the window that `button` (when given) and `key` share: the
    // button follows its enabled state and triggers it.
    QAction *addCommand(QPushButton *button, const QKeySequence &key, void (Tf_main::*handler)());
    void takeSale(const CardSale &sale);

    // The set-up filled from the programme's next game, as the evening has it.
    void fillFromProgramme();
    // The bote in the main window's top line, as the evening holds it.
    void paintBote();
    QDateTime now() const;

    std::unique_ptr<Ui::Tf_main> ui;
    // The game's commands: "Nuevo", the ball, "LINEA!" and "PREMIO".
    QAction *m_newGame = nullptr;
    QAction *m_draw = nullptr;
    QAction *m_line = nullptr;
    QAction *m_bingo = nullptr;
    Seams m_seams;
    ThemeRenderer m_theme;
    GameStore m_store;
    GameCore m_core;
    // The evening: its session, programme, sale and bote, kept in the store.
    StoreEveningBooks m_books;
    evening::Evening m_evening;
    std::unique_ptr<HallDisplay> m_hallDisplay;
    std::unique_ptr<HallScreens> m_hallScreens;
    bool m_activatedOnce = false;
    bool m_interruptedGameOffered = false;
    bool m_copyErrorShown = false;
    // After the store: it goes first, while the store it reads is still there.
    std::unique_ptr<CentralLink> m_central;
    QString m_title; // the window's own title, without the central state
    // What the window last painted of the game; none before the first game.
    std::optional<OperatorView> m_shown;
    QVector<IncidentRecord> m_keptIncidents; // those the store could not take yet, oldest first
    QLabel *m_bote = nullptr;        // "BOTE 1.234,50 — ZOVEV EN 40 BOLAS"
    QLabel *m_boteContribution = nullptr; // "Aporte bote 10,00", over the house share
};

} // namespace zq
