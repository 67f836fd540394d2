/*
 * Backs the file and print choices and the clock with Qt's dialogs and the system time, handed out
 * as one struct of functions.
 */
#include "widgets/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace zq {

FileSeams RealFileSeams()
{
    FileSeams seams;
    seams.saveFileName = [](QWidget *parent, const QString &caption, const QString &suggested,
                            const QString &filter) {
        // The suggestion is split three ways: "/a/b.pdf" opens the dialog in /a with b.pdf filled
        // in, and a name typed without a suffix gets pdf.
        const QFileInfo file(suggested);
        QFileDialog dialog(parent, caption, file.absolutePath(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt's own dialog, in the program's Spanish: the desktop's would
        // speak the system's language.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDefaultSuffix(file.suffix());
        dialog.selectFile(file.fileName());
        // An empty string tells the caller that nothing was chosen.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    seams.choosePrinter = [](QWidget *parent, QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    seams.now = [] { return QDateTime::currentDateTime(); };
    return seams;
}

} // namespace zq
