#include "app/tf_main.h"
#include "app/startuptrace.h"
#include "app/tf_ajustes.h"
#include "app/tf_cartones.h"
#include "store/outbox.h"
#include "ui_tf_main.h"

#include "game/board.h"
#include "common/dialogs.h"
#include "hall/ballpicture.h"
#include "hall/halldisplay.h"
#include "hall/hallscreens.h"
#include "widgets/handlerguard.h"
#include "widgets/theme.h"
#include "widgets/themerenderer.h"
#include "game/money.h"
#include "game/prizesplit.h"
#include "store/hallstore.h"
#include "store/storecopies.h"
#include "report/tf_caja.h"
#include "app/tf_main_layout.h"
#include "cards/cardcheck.h"
#include "app/keyhints.h"
#include "help/guidewindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QAction>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QUrl>
#include <algorithm>

namespace zq {

Tf_main::Tf_main(const Seams &seams, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tf_main>())
    , m_seams(seams)
    , m_theme(InFolder(ProgramFolder(seams.executablePath()), QLatin1String(place::Theme)))
    , m_store(QStringLiteral("conex"))
    , m_core(m_store, *seams.sound, *seams.pause, *seams.dialogs, seams.drawSeed,
             [this] { return ui->ck_voz->isChecked(); })
    , m_books(m_store, [this] { return dataFolder(); })
    , m_evening(m_books, *seams.dialogs, [this] { return now(); })
    , m_hallDisplay(std::make_unique<HallDisplay>(m_core, m_evening, m_theme))
    , m_hallScreens(std::make_unique<HallScreens>(*m_hallDisplay, *this))
{
    setUpForm();
    setUpGameServices();
    setUpStoreServices();
    setUpBoteLine();
    setUpCommands();
    connectViews();
}

void Tf_main::setUpForm()
{
    DrawMainPicturesAhead(InFolder(executableFolder(), QLatin1String(place::Theme)));
    ui->setupUi(this);
    SetUpMainLayout(*ui, *this, m_theme);

    for (Field *field : findChildren<Field *>())
        field->setDialogs(m_seams.dialogs);
    ui->fec->setToday(m_seams.today);
    // Money and percentages are never negative nor beyond what a hall reaches:
    // the fields refuse such text however it is put in, and say why.
    for (IntegerEdit *field : {ui->plin, ui->pbin, ui->pcaja, ui->ncar})
        field->setAllowNegative(false);
    for (IntegerEdit *field : {ui->plin, ui->pbin, ui->pcaja})
        field->setMaximum(MaxPercentage);
    ui->ncar->setMaximum(MaxCards);
    ui->vcar->setAllowNegative(false);
    ui->vcar->setMaximum(MaxCardPrice);
}

void Tf_main::setUpGameServices()
{
    if (m_seams.now)
        m_core.setClock(m_seams.now);
    m_core.setCardChecker([this](const QString &typed, bool bingo, const QVector<int> &balls) {
        return cards::CheckTypedCard(typed, bingo ? cards::ClaimKind::Bingo : cards::ClaimKind::Line, balls,
                                     [this](int number) { return m_store.series().find(number); }, m_core.setUp().sale);
    });
    // The bote and the session are the evening's: the bingo's payout reads
    // the ledger as it stands, and "Jugar!" opens the session when none is.
    m_core.setBote([this] { return m_evening.boteSettings(); }, [this] { return m_evening.ledgerBalance(); });
    m_core.setSessionForPlay([this] { return m_evening.sessionForPlay(); });
    m_evening.setGameUnderWay([this] {
        const bool settingUp = m_core.phase() == GameCore::Phase::SetUp;
        return evening::GameUnderWay{settingUp || m_core.gameOpen() ? m_core.number() : 0, settingUp};
    });
    m_core.setLateClaimsPaid([this] {
        // A setting that cannot be read pays nothing the hall did not ask for.
        try {
            return m_store.settings().value(LateClaimsKey) == QLatin1String("SI");
        } catch (const StoreError &) {
            return false;
        }
    });
}

void Tf_main::setUpStoreServices()
{
    // The store tells of its own recovery, and of the wait for another
    // program's lock, which would otherwise look like a frozen window. The
    // recovery goes into the session's acta.
    m_store.setNotice([this](const QString &text) {
        IncidentRecord incident;
        incident.momento = now();
        incident.session = m_evening.session();
        incident.game = m_core.gameOpen() ? m_core.number() : 0;
        incident.kind = IncidentRecord::Kind::StoreRestored;
        incident.detail = QDir::toNativeSeparators(m_store.connection().path());
        // One the store cannot take now is written after the next write that works.
        keepIncident(incident);
        m_seams.dialogs->notice(text);
    });
    m_store.setLockWait([](bool waiting) {
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

void Tf_main::setUpBoteLine()
{
    // The bote's amount, over the top line; it moves none of the layout's controls.
    m_bote = new QLabel(this);
    m_bote->setObjectName(QStringLiteral("l_bote"));
    m_bote->setGeometry(160, 6, 355, 22);
    m_bote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_bote->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }")
                              .arg(m_theme.colour(swatch::MainBote).name()));
    m_bote->hide();
    // Stacked with the layout's labels, under its controls.
    QWidget *firstAfterLabels = nullptr;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget == m_bote)
            continue;
        if (qobject_cast<QLabel *>(widget))
            firstAfterLabels = nullptr;
        else if (!firstAfterLabels)
            firstAfterLabels = widget;
    }
    if (firstAfterLabels)
        m_bote->stackUnder(firstAfterLabels);

    // The bote's contribution, over "$ Total Caja" while the bote plays.
    m_boteContribution = new QLabel(this);
    m_boteContribution->setObjectName(QStringLiteral("l_aporte"));
    // From the end of "% Zovev" to the field's right edge.
    const int left = ui->pbin_label->geometry().right() + 6;
    m_boteContribution->setGeometry(left, ui->tcaja_label->y() - 20, ui->tcaja->geometry().right() + 1 - left, 18);
    m_boteContribution->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = ui->pbin_label->font();
    small.setWeight(QFont::Normal);
    small.setPixelSize(11);
    m_boteContribution->setFont(small);
    m_boteContribution->setStyleSheet(
        QStringLiteral("QLabel { color: %1; }").arg(m_theme.colour(swatch::MainBote).name()));
    m_boteContribution->hide();
    if (firstAfterLabels)
        m_boteContribution->stackUnder(firstAfterLabels);
}

void Tf_main::setUpCommands()
{
    // Every handler runs under the guard: an error ends it and is reported.
    // The game's commands are actions that a button and a key share, enabled
    // as the core's commands say (paintCommands). The claims' keys thus work
    // only while their buttons are enabled.
    m_newGame = addCommand(ui->b_ini, QKeySequence(), &Tf_main::b_iniClick);
    GuardedConnect(ui->b_ok, &QPushButton::clicked, this, &Tf_main::b_okClick);
    // Enter presses the ball button as it presses any focused button (keyPressEvent).
    m_draw = addCommand(ui->b_bola, QKeySequence(), &Tf_main::b_bolaClick);
    m_line = addCommand(ui->b_lin, QKeySequence(Qt::Key_F5), &Tf_main::b_linClick);
    m_bingo = addCommand(ui->b_bin, QKeySequence(Qt::Key_F6), &Tf_main::b_binClick);
    GuardedConnect(ui->b_cgen, &QPushButton::clicked, this, &Tf_main::b_cgenClick);
    GuardedConnect(ui->b_vcaj, &QPushButton::clicked, this, &Tf_main::b_vcajClick);
    GuardedConnect(ui->b_close, &QPushButton::clicked, this, &Tf_main::b_closeClick);
    GuardedConnect(ui->ck_caj, &QCheckBox::toggled, this, &Tf_main::ck_cajChange);
    GuardedConnect(ui->ncar, &Field::exited, this, &Tf_main::ncarExit);
    GuardedConnect(ui->trec, &Field::exited, this, &Tf_main::trecExit);
    GuardedConnect(ui->plin, &Field::clicked, this, &Tf_main::plinClick);
    GuardedConnect(ui->plin, &Field::entered, this, &Tf_main::plinEnter);
    GuardedConnect(ui->snro, &Field::clicked, this, &Tf_main::plinClick);
    GuardedConnect(ui->snro, &Field::entered, this, &Tf_main::plinEnter);
    GuardedConnect(ui->pbin, &Field::clicked, this, &Tf_main::pbinClick);
    GuardedConnect(ui->pbin, &Field::entered, this, &Tf_main::pbinEnter);
    addCommand(nullptr, QKeySequence(Qt::Key_F11), &Tf_main::hallKeyPress);
    addCommand(nullptr, QKeySequence(Qt::Key_F2), &Tf_main::ajustesKeyPress);
    addCommand(nullptr, QKeySequence(Qt::Key_F3), &Tf_main::programaKeyPress);
    addCommand(nullptr, QKeySequence(Qt::Key_F4), &Tf_main::cerrarSesionKeyPress);

    // The number sits on the picture: a click on either calls the ball again.
    ui->bg_bola->installEventFilter(this);
    ui->bola->installEventFilter(this);
    // A text field that has the focus keeps its R: fields take their typing first.
    addCommand(nullptr, QKeySequence(Qt::Key_R), &Tf_main::bg_bolaClick);
    // F1: the hall's guide, with "Acerca de"; every key shown in its control's hint.
    InstallGuideKey(*this, [this] {
        return AboutFacts{executableFolder(), InFolder(dataFolder(), QLatin1String(place::Store))};
    });
    ShowKeysInHints(*this);
}

void Tf_main::connectViews()
{
    // After every change of the game the window paints what it shows of it;
    // painting never fails. A few changes also empty or fill the set-up and
    // move the focus on.
    connect(&m_core, &GameCore::newGameBegun, this, [this] {
        clearSetUpForm();
        paintGame();
        focusIfEnabled(ui->vcar);
    });
    connect(&m_core, &GameCore::gameSetUp, this, [this] {
        paintGame();
        m_evening.readBote();
        focusIfEnabled(ui->b_bola);
    });
    // The window as the draw left it, from the game the core took up.
    connect(&m_core, &GameCore::gameResumed, this, [this] {
        fillSetUpForm();
        paintGame();
        focusIfEnabled(ui->b_bola);
    });
    connect(&m_core, &GameCore::runOpenedChanged, this, &Tf_main::paintGame);
    connect(&m_evening, &evening::Evening::boteChanged, this, [this] {
        paintBote();
        paintGame();
    });
    // A session opened or closed reaches the central store now, not with the
    // next game.
    const auto tellCentral = [this] {
        if (m_central)
            m_central->sendPending();
    };
    connect(&m_evening, &evening::Evening::sessionOpened, this, tellCentral);
    connect(&m_evening, &evening::Evening::sessionClosed, this, tellCentral);
    connect(&m_core, &GameCore::ballDrawn, this, &Tf_main::paintGame);
    // A ball the store took means it takes writes again: incidents it could
    // not take before go in now.
    connect(&m_core, &GameCore::ballDrawn, this, &Tf_main::writeKeptIncidents);
    connect(&m_core, &GameCore::ballCalled, this, &Tf_main::paintGame);
    connect(&m_core, &GameCore::claimAsked, this, &Tf_main::paintGame);
    connect(&m_core, &GameCore::cardChecked, this, &Tf_main::paintGame);
    connect(&m_core, &GameCore::claimConfirmed, this, &Tf_main::paintGame);
    // After a claim answered No, the next Enter is for the next ball, not
    // for the claim's button again.
    connect(&m_core, &GameCore::claimRejected, this, [this] {
        paintGame();
        focusIfEnabled(ui->b_bola);
    });
    connect(&m_core, &GameCore::lineSettled, this, [this] {
        paintGame();
        focusIfEnabled(ui->b_bola);
    });
    connect(&m_core, &GameCore::gameStored, this, [this] {
        writeKeptIncidents();
        paintGame();
        m_evening.readBote();
        makeDailyCopy();
    });
    connect(&m_core, &GameCore::bingoNotStored, this, &Tf_main::paintGame);
    // After the 90th ball the next game is one press away; after a bingo the
    // focus stays with the window.
    connect(&m_core, &GameCore::gameEnded, this, [this] {
        paintGame();
        if (!m_core.closedByBingo())
            focusIfEnabled(ui->b_ini);
    });
}

Tf_main::~Tf_main() = default;

bool Tf_main::event(QEvent *event)
{
    // Qt activates the window again after every message box and whenever the
    // operator comes back from another program; only the first activation
    // counts here. The cash report's return is handled where it closes.
    if (event->type() == QEvent::WindowActivate && !m_activatedOnce) {
        m_activatedOnce = true;
        const bool handled = QWidget::event(event);
        Guard([this] { FormActivate(); });
        startuptrace::Mark("store opened");
        return handled;
    }
    return QWidget::event(event);
}

bool Tf_main::focusNextPrevChild(bool next)
{
    // Qt hands the focus of a control that is being disabled on to the next
    // one in the Tab order, where a stray Space or Enter would press it (after
    // a confirmed bingo that is the close button). The window keeps it
    // instead, until a handler moves it on.
    QWidget *focus = focusWidget();
    if (focus && focus != this && !focus->isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

bool Tf_main::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ui->bg_bola || watched == ui->bola) && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton
            && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint())) {
            Guard([this] { bg_bolaClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tf_main::keyPressEvent(QKeyEvent *event)
{
    // A button leaves Enter to its window, which presses it as Space would
    // (once per press, however long the key is held). After a bingo the
    // window itself holds the focus, and Enter presses nothing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto *button = qobject_cast<QPushButton *>(focusWidget());
    if (enter && button && button->isEnabled() && button->isVisible()) {
        if (!event->isAutoRepeat())
            button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString Tf_main::executableFolder() const
{
    return ProgramFolder(m_seams.executablePath());
}

QString Tf_main::dataFolder() const
{
    return WorkingFolder(executableFolder(), m_seams.userFolder ? m_seams.userFolder() : QString());
}

QAction *Tf_main::addCommand(QPushButton *button, const QKeySequence &key, void (Tf_main::*handler)())
{
    auto *action = new QAction(this);
    action->setShortcut(key);
    addAction(action);
    GuardedConnect(action, &QAction::triggered, this, handler);
    if (button) {
        action->setEnabled(button->isEnabled());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }
    return action;
}

void Tf_main::focusIfEnabled(QWidget *widget)
{
    // A disabled control cannot take the focus: the move is skipped and the
    // handler goes on.
    if (widget->isEnabled())
        widget->setFocus(Qt::OtherFocusReason);
}

void Tf_main::FormActivate()
{
    if (OpenStore() && !m_interruptedGameOffered) {
        m_interruptedGameOffered = true;
        startCentral();
        offerInterruptedGame();
        m_evening.start();
    }
}

void Tf_main::startCentral()
{
    QString secretRemoved;
    try {
        HallIdentity(m_store.settings());
        secretRemoved = RemoveKeptSecret(m_store);
    } catch (const StoreError &) {
        // A store that takes no write now (read-only) gets its identity, and
        // loses a secret an older program kept, at a later start.
    }
    if (!secretRemoved.isEmpty())
        m_seams.dialogs->notice(secretRemoved);
    m_title = windowTitle();
    m_central = std::make_unique<CentralLink>(m_store);
    GuardedConnect(m_central.get(), &CentralLink::stateChanged, this, &Tf_main::paintCentralState);
    connect(&m_core, &GameCore::gameStored, m_central.get(), &CentralLink::sendPending);
    m_central->sendPending();
}

void Tf_main::paintCentralState()
{
    const QString state = m_central->state().text();
    setWindowTitle(state.isEmpty() ? m_title : m_title + QStringLiteral("  —  ") + state);
}

bool Tf_main::OpenStore()
{
    const bool connected = OpenHallStore(m_store, *m_seams.dialogs, executableFolder(),
                                         m_seams.userFolder ? m_seams.userFolder() : QString());
    ui->ck_db->setChecked(connected);
    if (connected)
        focusIfEnabled(ui->b_ini);
    return connected;
}

void Tf_main::offerInterruptedGame()
{
    const std::optional<InterruptedGame> game = m_store.gameInProgress().findInterruptedGame();
    if (!game)
        return;
    // No leaves everything as it is: the next "Nuevo" clears the balls.
    if (m_seams.dialogs->confirm(
            QStringLiteral("Juego interrumpido"),
            QStringLiteral("Hay un juego sin terminar con %1 bolas. ¿Desea continuarlo?").arg(game->balls.size())))
        resumeGame(*game);
}

void Tf_main::resumeGame(const InterruptedGame &game)
{
    m_core.resume(game, dataFolder());
    m_evening.resumeIn(game.setUp.session);
    IncidentRecord incident;
    incident.momento = now();
    incident.session = game.setUp.session;
    incident.game = game.setUp.number;
    incident.kind = IncidentRecord::Kind::Resumed;
    incident.detail = QStringLiteral("Juego %1 retomado con %2 bolas").arg(game.setUp.number).arg(game.balls.size());
    const QString failure = keepIncident(incident);
    if (!failure.isEmpty())
        m_seams.dialogs->notice(QStringLiteral("El juego %1 sigue, pero la Base de Datos no pudo anotar para el acta "
                                               "\"Juego reanudado\":\r%2\rSe anotará con la próxima bola que se "
                                               "guarde.")
                                    .arg(game.setUp.number)
                                    .arg(failure));
}

QString Tf_main::keepIncident(const IncidentRecord &incident)
{
    m_keptIncidents.append(incident);
    return writeKeptIncidents();
}

QString Tf_main::writeKeptIncidents()
{
    while (!m_keptIncidents.isEmpty()) {
        try {
            m_store.incidents().record(m_keptIncidents.first());
        } catch (const StoreError &error) {
            return error.message();
        }
        m_keptIncidents.removeFirst();
    }
    return QString();
}

void Tf_main::b_iniClick()
{
    m_core.newGame(dataFolder());
    m_evening.newGame();
    fillFromProgramme();
}

void Tf_main::plinClick()
{
    ui->plin->selectAll();
}

void Tf_main::plinEnter()
{
    ui->plin->selectAll();
}

void Tf_main::pbinClick()
{
    ui->pbin->selectAll();
}

void Tf_main::pbinEnter()
{
    ui->pbin->selectAll();
}

void Tf_main::trecExit()
{
    focusIfEnabled(ui->b_ok);
}

void Tf_main::ncarExit()
{
    // The field takes its typed text only after this handler, so the number
    // just typed is read from the text.
    const double collected = Collected(ui->ncar->currentValue(), ui->vcar->value());
    if (collected > MaxCollected) {
        // Refused as the field refuses a text: the cards keep their last value
        // and the operator corrects them.
        m_seams.dialogs->notice(
            QStringLiteral("El monto recaudado (%1) supera el máximo de %2.\r"
                           "Revise el Valor del Cartón y el Nº de Cartones.")
                .arg(FormatAmount(collected), FormatAmount(MaxCollected)));
        ui->ncar->setValue(ui->ncar->value());
        focusIfEnabled(ui->ncar);
        return;
    }
    ui->trec->setValue(collected);
}

void Tf_main::b_okClick()
{
    const std::optional<evening::ProgrammeGame> &programmeGame = m_evening.programmeGame();
    switch (m_core.acceptSetUp(setUpOnScreen(), programmeGame ? &*programmeGame : nullptr)) {
    case GameCore::Refusal::BoteOverHouse:
        focusIfEnabled(ui->pcaja);
        break;
    case GameCore::Refusal::FixedPrizesNotPlayed:
        focusIfEnabled(ui->vcar);
        break;
    case GameCore::Refusal::NoDate:
        focusIfEnabled(ui->fec);
        break;
    case GameCore::Refusal::PercentagesOver100:
        focusIfEnabled(ui->plin);
        break;
    case GameCore::Refusal::None:
        break;
    }
}

// The set-up as the operator entered it; the core works out its prizes.
GameSetUp Tf_main::setUpOnScreen() const
{
    GameSetUp setUp;
    setUp.fe = ui->fec->date();
    setUp.price = ui->vcar->value();
    setUp.ca = ui->ncar->value();
    setUp.tr = ui->trec->value();
    setUp.plin = ui->plin->value();
    setUp.pbin = ui->pbin->value();
    setUp.pcaja = ui->pcaja->value();
    setUp.houseOff = ui->ck_caj->isChecked();
    setUp.sale = m_evening.sale();
    if (m_evening.programmeGame())
        setUp.name = m_evening.programmeGame()->name;
    setUp.bote = m_evening.botePlaysInNextGame();
    return setUp;
}

void Tf_main::ck_cajChange()
{
    if (ui->ck_caj->isChecked()) {
        ui->pcaja->setValue(0);
        ui->pcaja->setEnabled(false);
        focusIfEnabled(ui->plin);
    } else {
        ui->pcaja->setEnabled(true);
        focusIfEnabled(ui->pcaja);
    }
    m_seams.dialogs->notice(QStringLiteral("Redetermine los Porcentajes de Linea/Zovev"));
}

void Tf_main::b_bolaClick()
{
    m_core.openRun();
    drawBallAndRepaint();
}

void Tf_main::drawBallAndRepaint()
{
    // Let the window repaint and a press queued meanwhile draw the next ball.
    if (m_core.drawBall())
        QCoreApplication::processEvents();
}

void Tf_main::paintGame()
{
    OperatorView view = OperatorViewOf(m_core);
    paintView(view);
    m_shown = std::move(view);
}

// Paints the parts of `view` that differ from what was painted last; the
// first time, all of them. A ball repaints its own few controls only.
void Tf_main::paintView(const OperatorView &view)
{
    const OperatorView *shown = m_shown ? &*m_shown : nullptr;

    // An action or a control given its state again stays as it is.
    const GameCommands &open = view.commands;
    m_newGame->setEnabled(open.newGame);
    m_draw->setEnabled(open.draw);
    m_line->setEnabled(open.line);
    m_bingo->setEnabled(open.bingo);
    ui->b_vcaj->setEnabled(open.cashReport);
    ui->ck_caj->setEnabled(open.houseSwitch);
    ui->trec->setEnabled(open.collected);
    if (!shown || shown->setUpOpen != view.setUpOpen)
        paintSetUpFields(view.setUpOpen);
    if (!shown || shown->ballCaption != view.ballCaption)
        ui->b_bola->setText(view.ballCaption);

    if (!shown || shown->gameNumber != view.gameNumber)
        ui->snro->setValue(view.gameNumber);
    if (!shown || shown->linePrize != view.linePrize)
        ui->tlin->setValue(view.linePrize);
    if (!shown || shown->bingoPrize != view.bingoPrize)
        ui->tbin->setValue(view.bingoPrize);
    if (view.houseShare && (!shown || shown->houseShare != view.houseShare))
        ui->tcaja->setValue(*view.houseShare);
    if (!shown || shown->boteContribution != view.boteContribution) {
        m_boteContribution->setVisible(view.boteContribution.has_value());
        if (view.boteContribution)
            m_boteContribution->setText(QStringLiteral("Aporte bote %1").arg(FormatAmount(*view.boteContribution)));
    }

    if (!shown || shown->lineStatus != view.lineStatus) {
        ui->pl->setText(view.lineStatus);
        ui->pl->adjustSize();
    }
    if (!shown || shown->bingoStatus != view.bingoStatus) {
        ui->pb->setText(view.bingoStatus);
        ui->pb->adjustSize();
    }
    if (!shown || shown->prizeStatusShown != view.prizeStatusShown) {
        ui->pl->setVisible(view.prizeStatusShown);
        ui->pb->setVisible(view.prizeStatusShown);
    }

    if (view.lastBall && (!shown || shown->lastBall != view.lastBall)) {
        showBallPicture(view.lastBall->picture);
        ui->bola->setText(QString::number(view.lastBall->number));
    }
    if (!shown || shown->ballCount != view.ballCount) {
        ui->cb->setText(QString::number(view.ballCount));
        ui->cb->adjustSize();
    }
    if (!shown || shown->order != view.order) {
        ui->orden->setText(view.order);
        ui->orden->end(false);
    }
    if (!shown || shown->board != view.board) {
        // A ball called adds its cell; anything else paints the board afresh.
        const bool added = shown && shown->board.size() < view.board.size()
                           && std::equal(shown->board.cbegin(), shown->board.cend(), view.board.cbegin());
        if (added) {
            paintBoard(view.board.mid(shown->board.size()));
        } else {
            ui->grilla->clearContents();
            paintBoard(view.board);
        }
    }
}

void Tf_main::paintBoard(const QVector<int> &balls)
{
    for (int ball : balls)
        setBoardCell(BoardRow(ball), BoardColumn(LastDigit(ball)), TwoDigitText(ball));
}

// Opened by "Nuevo" and closed by "Jugar!"; the house switch alone opens or
// closes its percentage in between.
void Tf_main::paintSetUpFields(bool open)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->b_ok), static_cast<QWidget *>(ui->b_cgen),
                       static_cast<QWidget *>(ui->plin), static_cast<QWidget *>(ui->pbin),
                       static_cast<QWidget *>(ui->pcaja), static_cast<QWidget *>(ui->fec),
                       static_cast<QWidget *>(ui->vcar), static_cast<QWidget *>(ui->ncar)})
        w->setEnabled(open);
}

void Tf_main::clearSetUpForm()
{
    ui->vcar->setValue(0);
    ui->ncar->setValue(0);
    takeSale({});
    ui->trec->setValue(0);
    ui->fec->setDate(m_seams.today());
}

void Tf_main::fillSetUpForm()
{
    const GameSetUp &setUp = m_core.setUp();
    ui->fec->setDate(setUp.fe);
    ui->vcar->setValue(setUp.price);
    ui->ncar->setValue(setUp.ca);
    ui->trec->setValue(setUp.tr);
    ui->plin->setValue(setUp.plin);
    ui->pbin->setValue(setUp.pbin);
    ui->pcaja->setValue(setUp.pcaja);
    // Put back as it was, not changed by the operator: no handler runs.
    const QSignalBlocker quiet(ui->ck_caj);
    ui->ck_caj->setChecked(setUp.houseOff);
}

// Shows the picture under the last ball's number: the theme's ball at the
// picture's size (a plain placeholder, logged, if the theme lacks it).
void Tf_main::showBallPicture(const QString &name)
{
    ui->bg_bola->setPixmap(theme::Pixmap(BallElement(name), ballpicture::Size));
}

void Tf_main::bg_bolaClick()
{
    m_core.callAgain();
}

void Tf_main::setBoardCell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = ui->grilla->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled);
        ui->grilla->setItem(row, column, item);
    }
    item->setText(text);
}

void Tf_main::b_linClick()
{
    m_core.claimLine();
}

void Tf_main::b_binClick()
{
    m_core.claimBingo(ui->ck_grab->isChecked());
}

void Tf_main::makeDailyCopy()
{
    // The game is stored by now; a copy that cannot be made costs the hall
    // nothing tonight, so it is told once and the evening goes on.
    try {
        KeepDailyCopy(m_store, InFolder(dataFolder(), QLatin1String(place::Copies)), m_seams.today());
    } catch (const StoreError &error) {
        if (!m_copyErrorShown) {
            m_copyErrorShown = true;
            m_seams.dialogs->notice(
                QStringLiteral("No se pudo hacer la copia de seguridad de la Base de Datos:\r%1\r"
                               "El juego quedó guardado y el programa sigue.")
                    .arg(error.message()));
        }
    }
}

void Tf_main::b_cgenClick()
{
    if (!m_seams.cardGeneratorUrl.isEmpty()) {
        m_seams.dialogs->notice(QStringLiteral("Por el momento se va abrir un enlace externo."));
        m_seams.openUrl(QUrl(m_seams.cardGeneratorUrl));
        return;
    }
    Tf_cartones f_cartones(m_store, *m_seams.dialogs, m_evening.sale(), this);
    m_seams.showCards(f_cartones);
    takeSale(f_cartones.sale());
    // Back from the window: the main window's activation runs again.
    FormActivate();
}

// With a sale entered, "Nº Cartones" is the count of its cards, and the money
// collected follows as when the number is typed; without one it is typed.
void Tf_main::takeSale(const CardSale &sale)
{
    m_evening.setSale(sale);
    ui->ncar->setReadOnly(!sale.isEmpty());
    if (sale.isEmpty())
        return;
    int cards = 0;
    for (const CardRange &range : sale)
        cards += range.count();
    ui->ncar->setValue(cards);
    ncarExit();
}

void Tf_main::b_vcajClick()
{
    Tf_caja f_caja(m_store, *m_seams.dialogs, this, RealFileSeams(), m_theme);
    f_caja.exec();
    // Back from the cash report: the main window's activation runs again.
    FormActivate();
}

void Tf_main::b_closeClick()
{
    close();
}

void Tf_main::hallKeyPress()
{
    m_hallScreens->toggle();
}

void Tf_main::ajustesKeyPress()
{
    Tf_ajustes f_ajustes(m_store, *m_seams.dialogs, [this] { return now(); }, this);
    if (f_ajustes.exec() != QDialog::Accepted)
        return;
    // The bote as set there shows at once, here and on the hall's screen.
    m_evening.readBote();
    // A connection changed there is tried at once; before the store first
    // opened there is no link yet, and it starts with the store.
    if (m_central)
        m_central->sendPending();
}

} // namespace zq
