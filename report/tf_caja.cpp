#include "tf_caja.h"
#include "ui_tf_caja.h"

namespace zq {

Tf_caja::Tf_caja(GameStore &store, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tf_caja>()), m_store(store), m_dialogs(dialogs)
{
    ui->setupUi(this);
}

Tf_caja::~Tf_caja() = default;

void Tf_caja::b_locClick() {}

} // namespace zq
