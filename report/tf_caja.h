#pragma once

#include <QDialog>
#include <memory>

namespace Ui { class Tf_caja; }

namespace zq {

class GameStore;
class Dialogs;

// The cash report: the stored games between two dates and their house share.
class Tf_caja : public QDialog
{
    Q_OBJECT
public:
    Tf_caja(GameStore &store, Dialogs &dialogs, QWidget *parent = nullptr);
    ~Tf_caja() override;
    Ui::Tf_caja *form() const { return ui.get(); }

public slots:
    void b_locClick();

private:
    std::unique_ptr<Ui::Tf_caja> ui;
    GameStore &m_store;
    Dialogs &m_dialogs;
};

} // namespace zq
