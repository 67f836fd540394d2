/*
 * Builds a separate window that loads a Markdown guide, lists its headings and searches its text,
 * and binds F1 in another window to open it. The constructor loads the document first and then
 * fills the contents from it, because each row keeps a character position in that document.
 * Choosing a row and searching both move the browser's text cursor, so a search after a jump goes
 * on from the chosen section. The window is created at the first F1 and belongs to the window that
 * opened it.
 */
#include "help/guidewindow.h"
#include "common/programfolder.h"
#include "common/qtspanish.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QAction>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zq {

QString AboutText(const AboutFacts &facts)
{
    // The values are escaped because they land in HTML: a folder with & or < in its name would
    // otherwise be read as markup. All four go into one arg call, which fills the places in a
    // single pass, so a path holding "%1" is not itself filled in.
    return QStringLiteral("<h3>Zovev Quelva</h3>"
                          "<p>Cantador de bingo para la sala.</p>"
                          "<p>Versión: %1<br>Licencia: %2</p>"
                          "<p>Base de Datos: %3<br>Carpeta del programa: %4</p>"
                          "<p>Guía: tecla F1. Manual: <tt>man zovev-quelva</tt>.</p>")
        .arg(ProgramVersion().toHtmlEscaped(), ProgramLicence().toHtmlEscaped(),
             QDir::toNativeSeparators(facts.storePath).toHtmlEscaped(),
             QDir::toNativeSeparators(facts.programFolder).toHtmlEscaped());
}

QString GuideWindow::guideFile(const QString &programFolder)
{
    return InFolder(programFolder, QStringLiteral("guia\\guia.md"));
}

GuideWindow::GuideWindow(const QString &programFolder, std::function<AboutFacts()> facts, QWidget *parent)
    : QDialog(parent)
    , m_facts(std::move(facts))
{
    setObjectName(QStringLiteral("guia"));
    setWindowTitle(QStringLiteral("Guía de Zovev Quelva"));
    // Its own window beside the main one: the game goes on while it is open.
    setWindowFlags(Qt::Window);
    resize(1000, 700);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("buscar"));
    m_search->setPlaceholderText(QStringLiteral("Buscar en la guía"));
    m_search->setToolTip(QStringLiteral("Texto a buscar en la guía (teclas Ctrl+F o Alt+B)"));
    m_search->setClearButtonEnabled(true);
    auto *searchLabel = new QLabel(QStringLiteral("&Buscar:"));
    searchLabel->setBuddy(m_search);
    auto *next = new QPushButton(QStringLiteral("&Siguiente"));
    next->setToolTip(QStringLiteral("El siguiente lugar donde aparece el texto (tecla Intro en el campo)"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the search
    // field would then press one as well as start the search.
    next->setAutoDefault(false);
    m_state = new QLabel;
    auto *about = new QPushButton(QStringLiteral("&Acerca de…"));
    about->setObjectName(QStringLiteral("acerca"));
    about->setToolTip(QStringLiteral("Versión, licencia, Base de Datos y carpeta del programa"));
    about->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("&Cerrar"));
    close->setToolTip(QStringLiteral("Cierra la guía (tecla Esc)"));
    close->setAutoDefault(false);

    m_contents = new QListWidget;
    m_contents->setObjectName(QStringLiteral("indice"));
    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("texto"));
    // Offline: an outside address is never followed.
    m_browser->setOpenExternalLinks(false);
    // No link changes the page, so the document stays the one from which the contents' positions
    // were taken.
    m_browser->setOpenLinks(false);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 700});
    m_contents->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(next);
    top->addWidget(m_state, 1);
    top->addWidget(about);
    top->addWidget(close);
    // The widgets above were made without a parent; adding them to this layout makes the window
    // their owner.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    const QString file = guideFile(programFolder);
    if (QFileInfo(file).isReadable()) {
        m_browser->setSearchPaths({QFileInfo(file).absolutePath()});
        m_browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()), QTextDocument::MarkdownResource);
    } else {
        m_browser->setHtml(QStringLiteral("<h1>Guía</h1><p>No se encontró la guía en %1. "
                                          "Vuelva a instalar el programa.</p>")
                               .arg(QDir::toNativeSeparators(file).toHtmlEscaped()));
    }
    // Needs the document already loaded. It also runs before the row signal is connected, so
    // filling the list cannot scroll the text.
    fillContents();

    connect(m_contents, &QListWidget::currentRowChanged, this, &GuideWindow::showSection);
    const auto findTyped = [this] { find(m_search->text()); };
    connect(m_search, &QLineEdit::returnPressed, this, findTyped);
    connect(next, &QPushButton::clicked, this, findTyped);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    connect(about, &QPushButton::clicked, this, &GuideWindow::showAbout);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    m_browser->setFocus(Qt::OtherFocusReason);
}

void GuideWindow::fillContents()
{
    m_contents->clear();
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        // Level 0 is ordinary text. Headings deeper than 3 stay out of the contents.
        const int level = block.blockFormat().headingLevel();
        if (level <= 0 || level > 3)
            continue;
        // Indents by depth: level 1 gets no spaces, level 2 four and level 3 eight.
        auto *item = new QListWidgetItem(QString(4 * (level - 1), QLatin1Char(' ')) + block.text().trimmed());
        item->setData(Qt::UserRole, block.position());
        m_contents->addItem(item);
    }
}

void GuideWindow::showSection(int row)
{
    // The row is -1 when the list has no current item; item() then gives null and the text stays
    // where it is.
    QListWidgetItem *item = m_contents->item(row);
    if (!item)
        return;
    QTextDocument *document = m_browser->document();
    const QTextBlock block = document->findBlock(item->data(Qt::UserRole).toInt());
    QTextCursor cursor(block);
    m_browser->setTextCursor(cursor);
    const QRectF place = document->documentLayout()->blockBoundingRect(block);
    // Comes after setTextCursor, which scrolls only far enough to show the cursor. The scroll bar
    // limits the value to its range, so a short last section may stop below the top.
    m_browser->verticalScrollBar()->setValue(static_cast<int>(place.top()));
}

bool GuideWindow::find(const QString &text)
{
    m_state->clear();
    if (text.trimmed().isEmpty())
        return false;
    QTextDocument *document = m_browser->document();
    // The search starts at the end of the current selection: with a match selected at 10 to 14 it
    // goes on from 14, so repeated calls step through the matches.
    QTextCursor found = document->find(text, m_browser->textCursor());
    // Starting again from 0 also finds a sole match that is already selected, so the call still
    // returns true.
    if (found.isNull())
        found = document->find(text, 0);
    if (found.isNull()) {
        m_state->setText(QStringLiteral("No se encontró «%1» en la guía.").arg(text));
        return false;
    }
    m_browser->setTextCursor(found);
    m_browser->ensureCursorVisible();
    return true;
}

void GuideWindow::showAbout()
{
    // The facts are asked for at each opening, so the box shows their present values; without a
    // function the paths are left empty.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Acerca de Zovev Quelva"),
                    AboutText(m_facts ? m_facts() : AboutFacts{}), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("acercaDe"));
    box.setTextFormat(Qt::RichText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void InstallGuideKey(QWidget &window, std::function<AboutFacts()> facts)
{
    auto *key = new QAction(&window);
    key->setShortcut(QKeySequence(Qt::Key_F1));
    window.addAction(key);
    QObject::connect(key, &QAction::triggered, &window, [&window, facts] {
        // The empty name matches any object name. Closing the guide only hides it, so it is found
        // here again with its place and search text kept, and the programme folder is read only
        // when it is first created.
        auto *guide = window.findChild<GuideWindow *>(QString(), Qt::FindDirectChildrenOnly);
        if (!guide)
            guide = new GuideWindow(facts().programFolder, facts, &window);
        guide->show();
        guide->raise();
        guide->activateWindow();
    });
}

} // namespace zq
