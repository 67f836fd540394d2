#include "app/tf_main.h"
#include "ui_tf_main.h"

#include "game/board.h"
#include "common/dialogs.h"
#include "hall/halldisplay.h"
#include "hall/hallscreens.h"
#include "widgets/handlerguard.h"
#include "game/money.h"
#include "game/prizesplit.h"
#include "store/storecopies.h"
#include "report/tf_caja.h"
#include "app/tf_main_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QUrl>

namespace zq {

namespace {
const QString FirstBallCaption = QStringLiteral("1ra Bola!");
const QString NextBallCaption = QStringLiteral("Siguiente");
const QString Playing = QStringLiteral("[Jugando]");
const QString Confirmed = QStringLiteral("[Confirmado]");

// What the operator is told when the store fails its check at start: the
// store is left as it is, and the newest good copy is named with the way back.
QString DamagedStoreNotice(const QString &store, const QString &damage, const QString &copies)
{
    const QString copy = NewestSoundCopy(copies);
    QString text = QStringLiteral("La Base de Datos está dañada y no se usará, para no estropearla más:\r%1\r"
                                  "(%2)\r\r")
                       .arg(QDir::toNativeSeparators(store), damage);
    if (copy.isEmpty()) {
        text += QStringLiteral("No hay ninguna copia buena en %1.").arg(QDir::toNativeSeparators(copies));
    } else {
        text += QStringLiteral("La copia buena más reciente es:\r%1\r\r"
                               "Para recuperarla: cierre el programa, aparte el archivo dañado (y "
                               "zovev.db-journal, si está a su lado) y copie esa copia en su lugar "
                               "con el nombre zovev.db. Los juegos guardados "
                               "después de la copia no están en ella.")
                    .arg(QDir::toNativeSeparators(copy));
    }
    return text;
}
} // namespace

Tf_main::Tf_main(const Seams &seams, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tf_main>())
    , m_seams(seams)
    , m_store(QStringLiteral("conex"))
    , m_announcer(*seams.sound)
    , m_hallDisplay(std::make_unique<HallDisplay>(m_game))
    , m_hallScreens(std::make_unique<HallScreens>(*m_hallDisplay, *this))
{
    ui->setupUi(this);
    SetUpMainLayout(*ui, *this);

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

    // Every handler runs under the guard: an error ends it and is reported.
    GuardedConnect(ui->b_ini, &QPushButton::clicked, this, &Tf_main::b_iniClick);
    GuardedConnect(ui->b_ok, &QPushButton::clicked, this, &Tf_main::b_okClick);
    GuardedConnect(ui->b_bola, &QPushButton::clicked, this, &Tf_main::b_bolaClick);
    GuardedConnect(ui->b_lin, &QPushButton::clicked, this, &Tf_main::b_linClick);
    GuardedConnect(ui->b_bin, &QPushButton::clicked, this, &Tf_main::b_binClick);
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
    GuardedConnect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this,
                   &Tf_main::hallKeyPress);

    // The number sits on the picture: a click on either calls the ball again.
    ui->bg_bola->installEventFilter(this);
    ui->bola->installEventFilter(this);
    // A text field that has the focus keeps its R: fields take their typing first.
    GuardedConnect(new QShortcut(QKeySequence(Qt::Key_R), this), &QShortcut::activated, this,
                   &Tf_main::bg_bolaClick);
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

QString Tf_main::programFolder() const
{
    return ProgramFolder(m_seams.executablePath());
}

QString Tf_main::workingFolder() const
{
    return WorkingFolder(programFolder(), m_seams.userFolder ? m_seams.userFolder() : QString());
}

bool Tf_main::voiceOn() const
{
    return ui->ck_voz->isChecked();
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
        OfferInterruptedGame();
    }
}

bool Tf_main::OpenStore()
{
    const QString folder = workingFolder();
    if (folder != programFolder()) {
        const QString problem = LayOutUserFolder(programFolder(), folder);
        if (!problem.isEmpty())
            m_seams.dialogs->notice(problem);
    }
    // The engine is linked into the program; only the database file is named.
    const QString database = InFolder(folder, QStringLiteral("db\\zovev.db"));
    bool connected = false;
    QString reason;
    try {
        connected = m_store.Connect(database);
    } catch (const StoreError &error) {
        // Opened, but its tables could not be brought up to date.
        reason = QStringLiteral("\r") + error.message();
    }
    if (!connected) {
        ui->ck_db->setChecked(false);
        if (!m_store.Damage().isEmpty()) {
            m_seams.dialogs->notice(DamagedStoreNotice(
                database, m_store.Damage(), InFolder(folder, QStringLiteral("db\\copias\\"))));
        } else {
            m_seams.dialogs->notice(QStringLiteral("Error! No se pudo conectar con la Base de Datos!") + reason);
        }
        return false;
    }
    ui->ck_db->setChecked(true);
    focusIfEnabled(ui->b_ini);
    return true;
}

void Tf_main::OfferInterruptedGame()
{
    const std::optional<InterruptedGame> game = m_store.FindInterruptedGame();
    if (!game)
        return;
    // No leaves everything as it is: the next "Nuevo" clears the balls.
    if (m_seams.dialogs->confirm(
            QStringLiteral("Juego interrumpido"),
            QStringLiteral("Hay un juego sin terminar con %1 bolas. ¿Desea continuarlo?").arg(game->balls.size())))
        ResumeGame(*game);
}

void Tf_main::ResumeGame(const InterruptedGame &game)
{
    const GameSetUp &setUp = game.setUp;
    prepareDraw();

    ui->snro->setValue(setUp.number);
    ui->fec->setDate(setUp.fe);
    ui->vcar->setValue(setUp.price);
    ui->ncar->setValue(setUp.ca);
    ui->trec->setValue(setUp.tr);
    ui->plin->setValue(setUp.plin);
    ui->pbin->setValue(setUp.pbin);
    ui->pcaja->setValue(setUp.pcaja);
    {
        // Put back as it was, not changed by the operator: no handler runs.
        const QSignalBlocker quiet(ui->ck_caj);
        ui->ck_caj->setChecked(setUp.houseOff);
    }
    ui->tlin->setValue(setUp.li);
    ui->tbin->setValue(setUp.bi);
    ui->tcaja->setValue(setUp.pc);

    // The board, the order of exit and the pictures as the draw left them.
    ui->grilla->clearContents();
    QString order;
    QString picture = QString::fromLatin1(RedBall);
    for (int i = 0; i < game.balls.size(); ++i) {
        const int ball = game.balls.at(i);
        setBoardCell(BoardRow(ball), BoardColumn(LastDigit(ball)), TwoDigitText(ball));
        order += OrderEntry(ball);
        if (i > 0)
            picture = NextBallPicture(picture);
    }
    ui->orden->setText(order);
    ui->orden->end(false);

    const int ball = game.balls.last();
    const int drawn = int(game.balls.size());
    showBallPicture(picture);
    ui->bola->setText(QString::number(ball));
    ui->cb->setText(QString::number(drawn));
    ui->cb->adjustSize();
    vars.img_bola = NextBallPicture(picture);
    vars.nbola = std::uint8_t(ball);
    vars.digito = LastDigit(ball);
    vars.fil = std::uint8_t(BoardRow(ball));
    vars.col = std::uint8_t(BoardColumn(vars.digito));
    vars.nsal = std::uint8_t(drawn + 1);
    vars.lgana = game.gl;
    vars.bgana = 0;

    ui->pl->setText(game.gl > 0 ? Confirmed : Playing);
    ui->pb->setText(Playing);
    for (QLabel *status : {ui->pl, ui->pb})
        status->adjustSize();

    // The play phase: the set-up locked as "Jugar!" leaves it, the claims
    // open as the draw and the confirmed line opened them.
    ui->b_ini->setEnabled(false);
    ui->b_vcaj->setEnabled(false);
    ui->ck_caj->setEnabled(true);
    ui->b_bola->setText(NextBallCaption);
    ui->b_lin->setEnabled(game.gl == 0 && vars.nsal >= 6);
    ui->b_bin->setEnabled(game.gl > 0 || vars.nsal >= 16);
    m_game.resume(setUp.number, setUp.li, setUp.bi, game.balls, game.gl);
    lockSetUp();
}

void Tf_main::prepareDraw()
{
    vars.ruta = workingFolder();
    m_seams.sound->preload(vars.ruta);
    m_generator.seed(m_seams.drawSeed());
}

void Tf_main::b_iniClick()
{
    m_store.ClearDraw();

    ui->tlin->setValue(0);
    ui->tbin->setValue(0);
    ui->vcar->setValue(0);
    ui->ncar->setValue(0);
    ui->trec->setValue(0);

    ui->grilla->clearContents();
    ui->snro->setValue(m_store.NextGameNumber());
    ui->fec->setDate(m_seams.today());
    prepareDraw();

    vars.nsal = 1;
    vars.col = 0;
    vars.fil = 0;
    vars.lgana = 0;
    vars.bgana = 0;
    ui->cb->setText(QStringLiteral("0"));
    ui->cb->adjustSize();

    ui->orden->clear();
    m_game.beginNewGame();
    vars.img_bola = QString::fromLatin1(RedBall);

    ui->b_ini->setEnabled(false);
    // The claims of the game before are closed: a claim in this set-up would
    // file a game that was never played.
    ui->b_lin->setEnabled(false);
    ui->b_bin->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(ui->b_ok), static_cast<QWidget *>(ui->ck_caj),
                       static_cast<QWidget *>(ui->plin), static_cast<QWidget *>(ui->pbin),
                       static_cast<QWidget *>(ui->pcaja), static_cast<QWidget *>(ui->fec),
                       static_cast<QWidget *>(ui->vcar), static_cast<QWidget *>(ui->ncar)})
        w->setEnabled(true);
    ui->b_vcaj->setEnabled(false);
    ui->b_cgen->setEnabled(true);

    for (QLabel *status : {ui->pl, ui->pb}) {
        status->hide();
        status->setText(Playing);
        status->adjustSize();
    }

    focusIfEnabled(ui->vcar);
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
    // Without a date the game could never be filed.
    if (!ui->fec->date().isValid()) {
        m_seams.dialogs->notice(QStringLiteral("Debe ingresar la Fecha del Sorteo!"));
        focusIfEnabled(ui->fec);
        return;
    }
    if (!PercentagesFit(ui->pcaja->value(), ui->plin->value(), ui->pbin->value())) {
        m_seams.dialogs->notice(QStringLiteral(
            "La suma de los 3 porcentajes es superior a 100,\rRevise los datos e Intente nuevamente!"));
        focusIfEnabled(ui->plin);
        return;
    }

    const PrizeShares shares = SplitPrizes(ui->trec->value(), ui->plin->value(), ui->pbin->value());
    ui->tlin->setValue(shares.tlin);
    ui->tbin->setValue(shares.tbin);
    // The house takes what the two prizes, as shown, leave of the collected amount.
    ui->tcaja->setValue((ui->trec->value() - ui->tlin->value()) - ui->tbin->value());

    // Kept before the game opens, so a game that is under way can always be taken up again.
    m_store.KeepGameInProgress(setUpOnScreen());
    m_game.setUp(ui->snro->value(), ui->tlin->value(), ui->tbin->value());
    lockSetUp();
}

GameSetUp Tf_main::setUpOnScreen() const
{
    GameSetUp setUp;
    setUp.number = ui->snro->value();
    setUp.fe = ui->fec->date();
    setUp.price = ui->vcar->value();
    setUp.ca = ui->ncar->value();
    setUp.tr = ui->trec->value();
    setUp.plin = ui->plin->value();
    setUp.pbin = ui->pbin->value();
    setUp.pcaja = ui->pcaja->value();
    setUp.houseOff = ui->ck_caj->isChecked();
    setUp.li = ui->tlin->value();
    setUp.bi = ui->tbin->value();
    setUp.pc = ui->tcaja->value();
    return setUp;
}

// The set-up closes and the draw opens, as an accepted "Jugar!" leaves the window.
void Tf_main::lockSetUp()
{
    ui->pl->show();
    ui->pb->show();

    for (QWidget *w : {static_cast<QWidget *>(ui->plin), static_cast<QWidget *>(ui->pbin),
                       static_cast<QWidget *>(ui->pcaja), static_cast<QWidget *>(ui->fec),
                       static_cast<QWidget *>(ui->vcar), static_cast<QWidget *>(ui->ncar),
                       static_cast<QWidget *>(ui->trec), static_cast<QWidget *>(ui->b_cgen),
                       static_cast<QWidget *>(ui->b_ok)})
        w->setEnabled(false);

    ui->b_bola->setEnabled(true);
    focusIfEnabled(ui->b_bola);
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
    if (ui->b_bola->text() == FirstBallCaption) {
        if (voiceOn()) {
            announceAndPause(sounds::Comenzamos, 4000);
        } else {
            m_seams.dialogs->notice(
                QStringLiteral("Presione Aceptar y el Juego del ZOVEV comienza,\rEsperando..."));
        }
    }
    DrawBall();
}

void Tf_main::DrawBall()
{
    vars.nbola = std::uint8_t(m_generator.candidate());

    if (vars.nsal > BallCount) {
        m_store.ForgetGameInProgress();
        m_game.end();
        m_seams.dialogs->notice(QStringLiteral("Se han tirado las 90 Bolas!\rJuego Finalizado."));
        ui->b_ini->setEnabled(true);
        ui->b_bola->setEnabled(false);
        focusIfEnabled(ui->b_ini);
        return;
    }

    if (ui->b_bola->text() != NextBallCaption)
        ui->b_bola->setText(NextBallCaption);

    const int ball = FreeBall(m_generator, vars.nbola, [this](int b) { return m_store.BallDrawn(b); }).ball;
    if (ball == 0)
        throw StoreError(QStringLiteral("No queda ninguna bola libre en la tabla del juego actual."));
    vars.nbola = std::uint8_t(ball);

    // A ball is either fully drawn or leaves no trace: nothing is shown before
    // the store has taken it, and nothing after that can fail.
    m_store.RecordBall(vars.nsal, ball);

    ui->orden->setText(ui->orden->text() + OrderEntry(ball));
    ui->orden->end(false);

    showBallPicture(vars.img_bola);

    ui->bola->setText(QString::number(ball));
    ui->cb->setText(QString::number(ui->cb->text().toInt() + 1));
    ui->cb->adjustSize();
    m_game.drawBall(ball);
    vars.img_bola = NextBallPicture(vars.img_bola);

    if (voiceOn())
        m_announcer.AnnounceNumber(vars.ruta, vars.nbola, vars.wav);

    vars.fil = std::uint8_t(BoardRow(ball));
    vars.digito = LastDigit(ball);
    vars.col = std::uint8_t(BoardColumn(vars.digito));
    setBoardCell(vars.fil, vars.col, TwoDigitText(ball));

    vars.nsal = std::uint8_t(vars.nsal + 1);
    if (vars.nsal == 6)
        ui->b_lin->setEnabled(true);
    if (vars.nsal == 16)
        ui->b_bin->setEnabled(true);

    // Let the window repaint and a press queued meanwhile draw the next ball.
    QCoreApplication::processEvents();
}

// Shows the picture under the last ball's number.
void Tf_main::showBallPicture(const QString &name)
{
    const QString picture = InFolder(vars.ruta, QStringLiteral("img\\") + name);
    QPixmap pixmap;
    if (pixmap.load(picture)) {
        ui->bg_bola->setPixmap(pixmap);
    } else {
        // The hall still sees the number; the operator hears of the missing
        // picture once per run instead of at every ball.
        ui->bg_bola->clear();
        if (!m_pictureErrorShown) {
            m_pictureErrorShown = true;
            m_seams.dialogs->notice(
                QStringLiteral("No se pudo cargar la imagen de la bola:\r%1").arg(picture));
        }
    }
}

void Tf_main::bg_bolaClick()
{
    // Only a ball of the game in progress is called again: "Nuevo" sets the
    // count back to its first ball. The call changes nothing of the game.
    if (vars.nsal <= 1 || !voiceOn())
        return;
    m_announcer.PlayAnnouncement(vars.ruta, NumberSoundName(ui->bola->text().toInt()));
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

void Tf_main::announce(const char *name)
{
    // The voice box is read afresh for every sound.
    if (voiceOn())
        m_announcer.PlayAnnouncement(vars.ruta, QString::fromLatin1(name));
}

void Tf_main::announceAndPause(const char *name, int milliseconds)
{
    // The pause belongs to the sound: no voice, no pause.
    if (voiceOn()) {
        m_announcer.PlayAnnouncement(vars.ruta, QString::fromLatin1(name));
        m_seams.pause->wait(milliseconds);
    }
}

bool Tf_main::claimConfirmed(GameInProgress::Claim claim, const char *claimSound, const QString &title)
{
    m_game.askClaim(claim);
    announce(claimSound);
    const bool confirmed = m_seams.dialogs->confirm(title, QStringLiteral("Se confirma el premio ?"));
    m_game.decideClaim(confirmed);
    if (confirmed)
        return true;
    announce(sounds::NoGana);
    return false;
}

void Tf_main::b_linClick()
{
    if (!claimConfirmed(GameInProgress::Claim::Line, sounds::HayLinea, QStringLiteral("Se ha cantado LINEA!")))
        return;
    const int lineBalls = ui->cb->text().toInt();
    // Kept first: a line the store did not take is not shown as confirmed.
    m_store.KeepConfirmedLine(lineBalls);
    vars.lgana = lineBalls;
    ui->pl->setText(Confirmed);
    ui->pl->adjustSize();
    announceAndPause(sounds::ConfirmaLinea, 2000);
    announce(sounds::SigueZovev);
    ui->b_lin->setEnabled(false);
    ui->b_bin->setEnabled(true);
    focusIfEnabled(ui->b_bola);
}

void Tf_main::b_binClick()
{
    if (!claimConfirmed(GameInProgress::Claim::Bingo, sounds::HayZovev, QStringLiteral("Se ha cantado ZOVEV!")))
        return;
    vars.bgana = ui->cb->text().toInt();
    ui->pb->setText(Confirmed);
    ui->pb->adjustSize();
    announceAndPause(sounds::ConfirmaZovev, 2000);
    // Heard while the game is being stored.
    announce(sounds::Finalizado);

    if (ui->ck_grab->isChecked()) {
        GameRecord game;
        game.fe = ui->fec->date();
        game.ca = ui->ncar->value();
        game.bo = ui->cb->text().toInt();
        game.li = ui->tlin->value();
        game.bi = ui->tbin->value();
        game.pc = ui->tcaja->value();
        game.tr = ui->trec->value();
        game.gl = vars.lgana;
        game.gb = vars.bgana;
        m_store.SaveGameWithDraws(game);
        keepDailyCopy();
    } else {
        // The balls stay in `temp` until "Nuevo", but the game is closed.
        m_store.ForgetGameInProgress();
    }

    // The game is closed for every claim: a second bingo or a line now would
    // file it, or a made-up one, again.
    ui->b_ini->setEnabled(true);
    ui->b_bola->setEnabled(false);
    ui->b_lin->setEnabled(false);
    ui->b_bin->setEnabled(false);
    ui->b_vcaj->setEnabled(true);
    m_game.end();
}

void Tf_main::keepDailyCopy()
{
    // The game is stored by now; a copy that cannot be made costs the hall
    // nothing tonight, so it is told once and the evening goes on.
    try {
        KeepDailyCopy(m_store, InFolder(workingFolder(), QStringLiteral("db\\copias\\")), m_seams.today());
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
    m_seams.dialogs->notice(QStringLiteral("Por el momento se va abrir un enlace externo."));
    m_seams.openUrl(QUrl(QStringLiteral(ZQ_CARD_GENERATOR_URL)));
}

void Tf_main::b_vcajClick()
{
    Tf_caja f_caja(m_store, *m_seams.dialogs, this);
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

} // namespace zq
