#pragma once

#include "report/cashreport.h"
#include "widgets/filedialogs.h"
#include "widgets/themerenderer.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QPrinter;
namespace Ui { class Tf_caja; }

namespace zq {

class GameStore;
class Dialogs;
class GamesFound;

// The cash report: the stored games between two dates and their house share.
// It only reads the store. The games found can be saved as a spreadsheet
// file or a PDF, or printed, from the grid's context menu or with the keys.
class Tf_caja : public QDialog
{
    Q_OBJECT
public:
    // Its colours beyond the layout's are those of `theme`.
    Tf_caja(GameStore &store, Dialogs &dialogs, QWidget *parent = nullptr, FileSeams seams = RealFileSeams(),
            const ThemeRenderer &theme = ThemeRenderer());
    ~Tf_caja() override;
    Ui::Tf_caja *form() const { return ui.get(); }

    QAction *a_csv() const { return m_csv; }
    QAction *a_pdf() const { return m_pdf; }
    QAction *a_imp() const { return m_imp; }
    QAction *a_rec() const { return m_rec; }
    QAction *a_rcsv() const { return m_rcsv; }
    QAction *a_acta() const { return m_acta; }

public slots:
    void b_locClick();
    void a_csvExecute();
    void a_pdfExecute();
    void a_impExecute();
    // The claims of the game the grid stands on, in a window of their own.
    void a_recExecute();
    // The claims of every game found, to a spreadsheet file.
    void a_rcsvExecute();
    // The acta of the session of the game the grid stands on: its PDF where
    // the operator says, and its CSV beside it.
    void a_actaExecute();

private:
    void setUpLayout();
    void setUpGrid();
    void setUpExports();
    // The exports act on a whole result only: none before a search, none
    // when it found nothing or its total could not be made.
    void setExportsEnabled(bool enabled);
    CashReport lastReport() const;
    QString suggestedPath(const QString &name, const QString &suffix) const;
    QString chooseFile(const QAction *entry, const QString &kind, const QString &name = QStringLiteral("caja"));
    bool writeFile(const QString &path, const QByteArray &bytes);

    std::unique_ptr<Ui::Tf_caja> ui;
    GameStore &m_store;
    Dialogs &m_dialogs;
    FileSeams m_seams;
    ThemeRenderer m_theme;
    GamesFound *m_games = nullptr; // the rows of the last search, shown in `lista`

    // The search the grid shows, as it was run: the fields may have changed since.
    QDate m_from, m_to;
    bool m_skipZero = true;

    QAction *m_csv = nullptr;
    QAction *m_pdf = nullptr;
    QAction *m_imp = nullptr;
    QAction *m_rec = nullptr;
    QAction *m_rcsv = nullptr;
    QAction *m_acta = nullptr;
};

} // namespace zq
