#pragma once

#include <QDialog>
#include <memory>

class QSqlQuery;
namespace Ui { class Tf_caja; }

namespace zq {

class GameStore;
class Dialogs;
class GamesFound;

// The cash report: the stored games between two dates and their house share.
// It only reads the store, through a query of its own on the store's connection.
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
    void setUpLayout();
    void setUpGrid();

    std::unique_ptr<Ui::Tf_caja> ui;
    GameStore &m_store;
    Dialogs &m_dialogs;
    std::unique_ptr<QSqlQuery> qexe; // holds the last result while the window is open
    GamesFound *m_games = nullptr;   // shows qexe's rows in `lista`
};

} // namespace zq
