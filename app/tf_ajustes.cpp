/*
 * Shows the hall's settings in a form and writes them back as one unit. The constructor builds the
 * fields and fills them from the store; b_okClick reads them again and checks name, connection and
 * bote in that order. The first problem is told, its field gets the focus, and the handler returns
 * before anything is written. When all pass, one transaction lists the settings, writes the new
 * ones, lists them again and hands both lists to recordChanges, which notes the differences for
 * the open session.
 */
#include "app/tf_ajustes.h"

#include "session/eveningsettings.h"
#include "central/connection.h"
#include "common/dialogs.h"
#include "store/gamestore.h"
#include "game/money.h"
#include "widgets/handlerguard.h"
#include "widgets/numberrules.h"

#include <QComboBox>
#include <QFormLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace zq {

namespace {

using SettingValues = QVector<QPair<QString, QString>>;

// The settings this window writes, each as the hall has it: the value the
// window shows, in the form it writes it back, so that a setting missing
// from the store reads as what accepting the window leaves there.
SettingValues HallSettings(SettingsStore &settings)
{
    // The order of this list is fixed, since recordChanges pairs the old and new values by
    // position. For late claims any stored text but "SI" reads as "NO", so a missing setting and a
    // stored "NO" compare equal and accepting the window unchanged notes no change.
    SettingValues values{
        {HallNameKey, settings.value(HallNameKey, DefaultHallName)},
        {QLatin1String(CentralSettingKey), settings.value(QLatin1String(CentralSettingKey))},
        {LateClaimsKey, settings.value(LateClaimsKey) == QLatin1String("SI") ? QStringLiteral("SI")
                                                                              : QStringLiteral("NO")},
        {OperatorKey, settings.value(OperatorKey)},
        {ReusableCardsKey, ReusableCards(settings) ? QStringLiteral("SI") : QStringLiteral("NO")},
    };
    // These go through ReadBoteSettings too, so the list holds the bote as the program reads it
    // and not the raw stored text.
    values << BoteSettingValues(ReadBoteSettings(settings));
    return values;
}

// A setting whose values may hold a secret: the central store's connection
// (one kept by an older program, or edited by hand, may carry a password).
// Its change is told without its values.
bool MayHoldSecret(const QString &key)
{
    return key == QLatin1String(CentralSettingKey);
}

// The change of one setting as the acta tells it.
QString ChangeText(const QString &key, const QString &before, const QString &after)
{
    if (MayHoldSecret(key))
        return QStringLiteral("%1: cambiada (sus valores no se anotan)").arg(key);
    // The three texts are put in by one arg call, so a "%2" typed inside a value stays as it is
    // and is not taken for a place marker.
    return QStringLiteral("%1: de «%2» a «%3»").arg(key, before, after);
}

} // namespace

Tf_ajustes::Tf_ajustes(GameStore &store, Dialogs &dialogs, QWidget *parent)
    : Tf_ajustes(store, dialogs, [] { return QDateTime::currentDateTime(); }, parent)
{
}

// The other constructor ends up here with the system's clock. `now` must hold a function:
// recordChanges calls it without a test as soon as a session is open.
Tf_ajustes::Tf_ajustes(GameStore &store, Dialogs &dialogs, std::function<QDateTime()> now, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_now(std::move(now))
{
    setWindowTitle(QStringLiteral("Ajustes - Video Zovev Quelva"));
    // With CustomizeWindowHint Qt adds no title bar buttons of its own, so the window has just the
    // ones listed here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    m_nsalaLabel = new QLabel(QStringLiteral("&Nombre de la sala:"), this);
    m_nsala = new QLineEdit(this);
    m_nsala->setMaxLength(MaxHallName);
    m_nsala->setMinimumWidth(320);
    m_nsalaLabel->setBuddy(m_nsala);
    m_ccentralLabel = new QLabel(QStringLiteral("&Conexión a la central (host=… dbname=… user=…; vacía: sin central):"),
                                 this);
    m_ccentral = new QLineEdit(this);
    m_ccentral->setPlaceholderText(QStringLiteral("host=central.ejemplo dbname=zq user=sala_norte sslmode=require"));
    m_ccentralLabel->setBuddy(m_ccentral);
    m_tardiosLabel = new QLabel(QStringLiteral("&Reclamos tardíos:"), this);
    m_tardios = new QComboBox(this);
    // The item's data is the text that goes to the store, and its position matters as well: the
    // constructor picks index 0 for "NO" and 1 for "SI". The same holds for m_reutilizables below,
    // so a new item must not go in front of these.
    m_tardios->addItem(QStringLiteral("no se pagan"), QStringLiteral("NO"));
    m_tardios->addItem(QStringLiteral("se pagan"), QStringLiteral("SI"));
    m_tardios->setToolTip(QStringLiteral("Un cartón TARDIO completó el premio antes de la última bola. "
                                         "Si se pagan, Sí es la respuesta por defecto para él."));
    m_tardiosLabel->setBuddy(m_tardios);
    m_operador = new QLineEdit(this);
    m_operador->setMaxLength(MaxOperatorName);
    m_reutilizables = new QComboBox(this);
    m_reutilizables->addItem(QStringLiteral("se venden una sola vez"), QStringLiteral("NO"));
    m_reutilizables->addItem(QStringLiteral("se pueden vender de nuevo"), QStringLiteral("SI"));
    m_botePorcentaje = new QLineEdit(this);
    // The length limits only stop the typing early: three characters are enough for 100, two for
    // 90 balls. Text such as "abc" still gets in, and b_okClick refuses it.
    m_botePorcentaje->setMaxLength(3);
    m_botePorcentaje->setToolTip(QStringLiteral("Porcentaje de lo recaudado en cada juego que va al bote, "
                                                "tomado de la parte de la caja. 0: sin bote."));
    m_boteBolas = new QLineEdit(this);
    m_boteBolas->setMaxLength(2);
    m_boteBolas->setToolTip(QStringLiteral("Un bingo confirmado dentro de estas bolas gana el bote (15 a 90)."));
    m_boteTope = new QLineEdit(this);
    m_boteTope->setMaxLength(16);
    m_boteTope->setToolTip(QStringLiteral("Lo más que el bote paga de una vez; lo que pasa del tope queda. 0: sin tope."));
    // Built without a parent; the window's layout takes it over in addLayout below. addRow makes
    // each label the buddy of its field, which is what makes the & keys work without a setBuddy
    // call.
    auto *evening = new QFormLayout;
    evening->addRow(QStringLiteral("&Operador:"), m_operador);
    evening->addRow(QStringLiteral("Cartones de la &sala:"), m_reutilizables);
    evening->addRow(QStringLiteral("&Bote, % de cada juego:"), m_botePorcentaje);
    evening->addRow(QStringLiteral("Bote, &bolas:"), m_boteBolas);
    evening->addRow(QStringLiteral("Bote, &tope:"), m_boteTope);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_nsalaLabel);
    layout->addWidget(m_nsala);
    layout->addSpacing(8);
    layout->addWidget(m_ccentralLabel);
    layout->addWidget(m_ccentral);
    layout->addSpacing(8);
    auto *tardios = new QHBoxLayout;
    tardios->addWidget(m_tardiosLabel);
    tardios->addWidget(m_tardios, 1);
    layout->addLayout(tardios);
    layout->addSpacing(8);
    layout->addLayout(evening);
    layout->addSpacing(8);
    layout->addWidget(m_buttons);
    // The window takes the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK leads to b_okClick and not straight to QDialog::accept, so the window closes only after
    // the checks and the write. Cancel has nothing to check and rejects at once.
    GuardedConnect(m_buttons, &QDialogButtonBox::accepted, this, &Tf_ajustes::b_okClick);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_nsala->setText(m_store.settings().value(HallNameKey, DefaultHallName));
    m_ccentral->setText(m_store.settings().value(QLatin1String(CentralSettingKey)));
    m_tardios->setCurrentIndex(m_store.settings().value(LateClaimsKey) == QLatin1String("SI") ? 1 : 0);
    m_operador->setText(m_store.settings().value(OperatorKey));
    m_reutilizables->setCurrentIndex(ReusableCards(m_store.settings()) ? 1 : 0);
    const evening::BoteSettings bote = ReadBoteSettings(m_store.settings());
    m_botePorcentaje->setText(QString::number(bote.porcentaje));
    m_boteBolas->setText(QString::number(bote.bolas));
    // Accepting an untouched window passes this text through ReadAmount, so the form written here
    // must be one that ReadAmount accepts.
    m_boteTope->setText(FormatAmount(bote.tope));
    m_nsala->selectAll();
    m_nsala->setFocus(Qt::OtherFocusReason);
}

void Tf_ajustes::b_okClick()
{
    // simplified() trims the ends and joins inner runs of blanks: "  Sala   Norte " becomes "Sala
    // Norte", and a name of blanks alone becomes empty and is refused.
    const QString name = m_nsala->text().simplified();
    if (name.isEmpty()) {
        m_dialogs.notice(QStringLiteral("Debe escribir el nombre de la sala."));
        m_nsala->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The password comes from ~/.pgpass: one typed here would be kept in the
    // clear in the store and its copies, so the text is refused as a whole.
    const QString central = m_ccentral->text().trimmed();
    // An empty text skips the check and is stored as it is, which means no central store.
    // Otherwise the connection read here serves only for its error; what is stored is the trimmed
    // text.
    if (!central.isEmpty()) {
        const CentralConnection connection = ReadConnectionString(central);
        if (!connection.error.isEmpty()) {
            m_dialogs.notice(QStringLiteral("No se guardó la conexión a la central: %1.").arg(connection.error));
            m_ccentral->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    evening::BoteSettings bote;
    // All three are read before any is judged, but only the first refused one is told, in the
    // order of the fields. The tests below look at whether there is a value, not at the value,
    // because 0 is a valid percentage.
    const std::optional<int> porcentaje = ReadWhole(m_botePorcentaje->text(), {0, 100});
    const std::optional<int> bolas = ReadWhole(m_boteBolas->text(), {evening::MinBoteBalls, evening::MaxBoteBalls});
    const std::optional<double> tope = ReadAmount(m_boteTope->text(), {}, QLocale());
    QLineEdit *refused = nullptr;
    if (!porcentaje) {
        refused = m_botePorcentaje;
        m_dialogs.notice(QStringLiteral("El porcentaje del bote (bote.porcentaje) debe ser un número entero "
                                        "entre 0 y 100 (%1).").arg(m_botePorcentaje->text()));
    } else if (!bolas) {
        refused = m_boteBolas;
        m_dialogs.notice(QStringLiteral("Las bolas del bote (bote.bolas) deben ser un número entero entre %1 y %2 (%3).")
                             .arg(evening::MinBoteBalls)
                             .arg(evening::MaxBoteBalls)
                             .arg(m_boteBolas->text()));
    } else if (!tope) {
        refused = m_boteTope;
        m_dialogs.notice(QStringLiteral("El tope del bote (bote.tope) no es un importe (%1).").arg(m_boteTope->text()));
    } else {
        // Rounded before the check, so that CheckBoteSettings judges the very limit that would be
        // stored. It looks at the three values together, after each has passed by itself.
        bote = {*porcentaje, *bolas, RoundToCent(*tope)};
        const evening::FieldError error = evening::CheckBoteSettings(bote);
        if (!error.ok()) {
            // An error of any field other than "bote.tope" sends the operator to the percentage.
            refused = error.field == QLatin1String("bote.tope") ? m_boteTope : m_botePorcentaje;
            m_dialogs.notice(error.message);
        }
    }
    // Common way out for the bote's refusals: nothing has been written yet, and the selected text
    // is replaced by whatever is typed next.
    if (refused) {
        refused->setFocus(Qt::OtherFocusReason);
        refused->selectAll();
        return;
    }
    // All the settings or none, with the incidents of those changed during a
    // session: a write the store refuses ends the handler here, the window
    // stays open with what the operator typed, and the store keeps the old
    // values.
    SettingsStore &settings = m_store.settings();
    m_store.connection().transaction([&] {
        // Must be read before the first setValue: taken later it would already hold new values,
        // and those changes would go unnoticed.
        const SettingValues before = HallSettings(settings);
        settings.setValue(HallNameKey, name);
        settings.setValue(QLatin1String(CentralSettingKey), central);
        settings.setValue(LateClaimsKey, m_tardios->currentData().toString());
        settings.setValue(OperatorKey, m_operador->text().simplified());
        settings.setValue(ReusableCardsKey, m_reutilizables->currentData().toString());
        WriteBoteSettings(settings, bote);
        // The new values are read back from the store and not taken from the fields, so both lists
        // have the same form and differ only where a setting did.
        recordChanges(before, HallSettings(settings));
    });
    // Reached only once the transaction has returned.
    accept();
}

// Runs inside the transaction of b_okClick, so the incidents stand or fall with the settings.
// Without an open session there is no acta to add to, and the settings change with no incident.
void Tf_ajustes::recordChanges(const SettingValues &before, const SettingValues &after)
{
    const std::optional<SessionRecord> session = m_store.sessions().openSession();
    if (!session)
        return;
    // Asked once, so that all the changes of one acceptance carry the same moment.
    const QDateTime moment = m_now();
    // One incident for each setting that differs. If late claims go from "NO" to "SI" and the rest
    // stays, a single incident is written, its detail ending in "de «NO» a «SI»".
    for (int i = 0; i < before.size() && i < after.size(); ++i) {
        const QString &key = after.at(i).first;
        if (before.at(i).second == after.at(i).second)
            continue;
        IncidentRecord incident;
        incident.momento = moment;
        incident.session = session->number;
        incident.kind = IncidentRecord::Kind::SettingChanged;
        incident.detail = ChangeText(key, before.at(i).second, after.at(i).second);
        m_store.incidents().record(incident);
    }
}

} // namespace zq
