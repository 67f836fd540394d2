// The main window's part in the evening, which the evening itself runs: the
// programme (F3) filling the set-up, F4 closing the session, and the bote's
// line as the evening holds it.

#include "app/tf_main.h"
#include "app/tf_programa.h"
#include "ui_tf_main.h"

#include "common/dialogs.h"

#include <QLabel>

namespace zq {

QDateTime Tf_main::now() const
{
    return m_seams.now ? m_seams.now() : QDateTime::currentDateTime();
}

// The set-up as the programme's next game has it, when there is one.
void Tf_main::fillFromProgramme()
{
    const std::optional<evening::ProgrammeGame> &next = m_evening.programmeGame();
    if (!next)
        return;
    ui->vcar->setValue(next->price);
    ui->plin->setValue(next->plin);
    ui->pbin->setValue(next->pbin);
    ui->pcaja->setValue(next->pcaja);
    if (next->prizes == evening::ProgrammeGame::Prizes::Fixed) {
        ui->plin->setValue(0);
        ui->pbin->setValue(0);
        ui->pcaja->setValue(0);
    }
}

void Tf_main::programaKeyPress()
{
    Tf_programa f_programa(m_store.programme().load(), *m_seams.dialogs, this);
    if (f_programa.exec() != QDialog::Accepted)
        return;
    const ProgrammeRefusal refusal = m_store.programme().save(f_programa.programme());
    if (!refusal.ok())
        m_seams.dialogs->notice(refusal.message());
}

void Tf_main::cerrarSesionKeyPress()
{
    m_evening.closeSession();
}

void Tf_main::paintBote()
{
    if (!m_bote)
        return;
    const evening::BoteLine line = m_evening.boteLine();
    m_bote->setVisible(line.shown);
    if (line.shown)
        m_bote->setText(line.text);
}

} // namespace zq
