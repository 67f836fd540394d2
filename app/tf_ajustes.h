#pragma once

#include <QDateTime>
#include <QDialog>

#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QComboBox;
class QLineEdit;

namespace zq {

class Dialogs;
class GameStore;

// "Ajustes": the hall's settings, kept in the store: its name, the central
// store's connection (libpq's words, never a password), whether late claims
// are paid, and the evening's: the operator, whether the hall's cards may be
// sold again, and the bote. Opened from
// the main window with F2. It opens with what the store holds and writes only
// when the operator accepts valid values; "Cancelar" or closing it writes
// nothing. While a session is open, each setting it changes is an incident
// of the session's acta, written with the settings, dated by `now`.
class Tf_ajustes : public QDialog
{
    Q_OBJECT
public:
    Tf_ajustes(GameStore &store, Dialogs &dialogs, QWidget *parent = nullptr);
    Tf_ajustes(GameStore &store, Dialogs &dialogs, std::function<QDateTime()> now, QWidget *parent = nullptr);

    QLineEdit *nsala() const { return m_nsala; }
    QLineEdit *ccentral() const { return m_ccentral; }
    QComboBox *tardios() const { return m_tardios; }
    QLineEdit *operador() const { return m_operador; }
    QComboBox *reutilizables() const { return m_reutilizables; }
    QLineEdit *botePorcentaje() const { return m_botePorcentaje; }
    QLineEdit *boteBolas() const { return m_boteBolas; }
    QLineEdit *boteTope() const { return m_boteTope; }
    QDialogButtonBox *buttons() const { return m_buttons; }

public slots:
    void b_okClick();

private:
    void recordChanges(const QVector<QPair<QString, QString>> &before,
                       const QVector<QPair<QString, QString>> &after);

    GameStore &m_store;
    Dialogs &m_dialogs;
    std::function<QDateTime()> m_now;
    QLabel *m_nsalaLabel = nullptr;
    QLineEdit *m_nsala = nullptr; // "Nombre de la sala"
    QLabel *m_ccentralLabel = nullptr;
    QLineEdit *m_ccentral = nullptr; // the central store's connection, empty for none
    QLabel *m_tardiosLabel = nullptr;
    QComboBox *m_tardios = nullptr; // "Reclamos tardíos": whether the hall pays them
    QLineEdit *m_operador = nullptr; // "Operador": named in each session's acta
    QComboBox *m_reutilizables = nullptr; // whether a card of a series may be sold again
    QLineEdit *m_botePorcentaje = nullptr; // the bote's percentage of each game's takings; 0: no bote
    QLineEdit *m_boteBolas = nullptr;      // a bingo within these balls wins it
    QLineEdit *m_boteTope = nullptr;       // the most it pays at once; 0: no limit
    QDialogButtonBox *m_buttons = nullptr;
};

// The longest operator's name the acta takes.
inline constexpr int MaxOperatorName = 40;

} // namespace zq
