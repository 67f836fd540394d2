#include "app/tf_ajustes.h"

#include "central/connection.h"
#include "common/dialogs.h"
#include "store/gamestore.h"
#include "widgets/handlerguard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zq {

Tf_ajustes::Tf_ajustes(GameStore &store, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Ajustes - Video Zovev Quelva"));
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
    m_tardios->addItem(QStringLiteral("no se pagan"), QStringLiteral("NO"));
    m_tardios->addItem(QStringLiteral("se pagan"), QStringLiteral("SI"));
    m_tardios->setToolTip(QStringLiteral("Un cartón TARDIO completó el premio antes de la última bola. "
                                         "Si se pagan, Sí es la respuesta por defecto para él."));
    m_tardiosLabel->setBuddy(m_tardios);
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
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    GuardedConnect(m_buttons, &QDialogButtonBox::accepted, this, &Tf_ajustes::b_okClick);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_nsala->setText(m_store.settings().value(HallNameKey, DefaultHallName));
    m_ccentral->setText(m_store.settings().value(QLatin1String(CentralSettingKey)));
    m_tardios->setCurrentIndex(m_store.settings().value(LateClaimsKey) == QLatin1String("SI") ? 1 : 0);
    m_nsala->selectAll();
    m_nsala->setFocus(Qt::OtherFocusReason);
}

void Tf_ajustes::b_okClick()
{
    const QString name = m_nsala->text().simplified();
    if (name.isEmpty()) {
        m_dialogs.notice(QStringLiteral("Debe escribir el nombre de la sala."));
        m_nsala->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The password comes from ~/.pgpass: one typed here would be kept in the
    // clear in the store and its copies, so the text is refused as a whole.
    const QString central = m_ccentral->text().trimmed();
    if (!central.isEmpty()) {
        const CentralConnection connection = ReadConnectionString(central);
        if (!connection.error.isEmpty()) {
            m_dialogs.notice(QStringLiteral("No se guardó la conexión a la central: %1.").arg(connection.error));
            m_ccentral->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // A write the store refuses ends the handler here: the window stays open
    // with what the operator typed, and the store keeps the old values.
    m_store.settings().setValue(HallNameKey, name);
    m_store.settings().setValue(QLatin1String(CentralSettingKey), central);
    m_store.settings().setValue(LateClaimsKey, m_tardios->currentData().toString());
    accept();
}

} // namespace zq
