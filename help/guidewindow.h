#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace zq {

// What "Acerca de" says besides the version and the licence: where the
// program runs from and where its store is.
struct AboutFacts
{
    QString programFolder;
    QString storePath;
};

// The text of "Acerca de": the program, its version, its licence, the store's
// path and the program folder.
QString AboutText(const AboutFacts &facts);

// The hall's guide inside the program, read from the program folder
// ("guia/guia.md" with its pictures beside it), with no network: a contents
// list of its sections, a search that goes from one place found to the next,
// and "Acerca de".
class GuideWindow : public QDialog
{
    Q_OBJECT
public:
    GuideWindow(const QString &programFolder, std::function<AboutFacts()> facts, QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }
    QListWidget *contents() const { return m_contents; }
    QLineEdit *searchField() const { return m_search; }
    QLabel *searchState() const { return m_state; }

    // The guide's file in a program folder.
    static QString guideFile(const QString &programFolder);

    // Selects the next place, after the one selected, where `text` is found
    // (back to the top after the last), and shows it; false when the guide
    // does not hold it anywhere.
    bool find(const QString &text);
    // Scrolls the section of the contents' row `row` to the top.
    void showSection(int row);
    // "Acerca de", over this window.
    void showAbout();

private:
    void fillContents();

    std::function<AboutFacts()> m_facts;
    QTextBrowser *m_browser = nullptr;
    QListWidget *m_contents = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_state = nullptr;
};

// F1 in `window` opens the guide (one window, raised again when already open).
void InstallGuideKey(QWidget &window, std::function<AboutFacts()> facts);

} // namespace zq
