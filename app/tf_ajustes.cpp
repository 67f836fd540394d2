#include "app/tf_ajustes.h"

#include "common/dialogs.h"
#include "store/gamestore.h"
#include "widgets/handlerguard.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_nsalaLabel);
    layout->addWidget(m_nsala);
    layout->addSpacing(8);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    GuardedConnect(m_buttons, &QDialogButtonBox::accepted, this, &Tf_ajustes::b_okClick);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_nsala->setText(m_store.Setting(HallNameKey, DefaultHallName));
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
    // A write the store refuses ends the handler here: the window stays open
    // with what the operator typed, and the store keeps the old name.
    m_store.SetSetting(HallNameKey, name);
    accept();
}

} // namespace zq
