#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QComboBox;
class QLineEdit;

namespace zq {

class Dialogs;
class GameStore;

// "Ajustes": the hall's settings, kept in the store: its name and the
// central store's connection (libpq's words, never a password). Opened from
// the main window with F2. It opens with what the store holds and writes only
// when the operator accepts valid values; "Cancelar" or closing it writes
// nothing.
class Tf_ajustes : public QDialog
{
    Q_OBJECT
public:
    Tf_ajustes(GameStore &store, Dialogs &dialogs, QWidget *parent = nullptr);

    QLineEdit *nsala() const { return m_nsala; }
    QLineEdit *ccentral() const { return m_ccentral; }
    QComboBox *tardios() const { return m_tardios; }
    QDialogButtonBox *buttons() const { return m_buttons; }

public slots:
    void b_okClick();

private:
    GameStore &m_store;
    Dialogs &m_dialogs;
    QLabel *m_nsalaLabel = nullptr;
    QLineEdit *m_nsala = nullptr; // "Nombre de la sala"
    QLabel *m_ccentralLabel = nullptr;
    QLineEdit *m_ccentral = nullptr; // the central store's connection, empty for none
    QLabel *m_tardiosLabel = nullptr;
    QComboBox *m_tardios = nullptr; // "Reclamos tardíos": whether the hall pays them
    QDialogButtonBox *m_buttons = nullptr;
};

// The longest hall's name the reports take on their first line.
inline constexpr int MaxHallName = 60;

} // namespace zq
