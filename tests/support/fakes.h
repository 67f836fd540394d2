#pragma once

// Recording stand-ins for the seams of the main window.

#include "gamefakes.h"
#include "widgets/handlerguard.h"
#include "store/schemascript.h"
#include "app/seams.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVector>
#include <functional>

namespace zq::testing {

// A program folder in a temporary directory, with a store made from the
// project's schema, the executable's path inside it, and recording seams.
// While it lives, the default error report writes to `errors` instead of
// showing a message box that no one would close.
class FakeWorld
{
public:
    FakeWorld()
        : sound(timeline)
        , pause(timeline)
        , m_previousReport(SetErrorReport([this](const QString &text) { errors << text; }))
    {
    }
    // A world on a program folder that another process made and checks.
    explicit FakeWorld(const QString &programFolder) : FakeWorld() { m_folder = programFolder; }
    ~FakeWorld() { SetErrorReport(m_previousReport); }
    FakeWorld(const FakeWorld &) = delete;
    FakeWorld &operator=(const FakeWorld &) = delete;

    QString folder() const { return (m_folder.isEmpty() ? dir.path() : m_folder) + QLatin1Char('/'); }
    // Stands for ~/.local/share/zovev-quelva/; made only when the program needs it.
    QString userFolder() const { return folder() + QStringLiteral("usuario/"); }

    // Makes db/zovev.db from the schema; false when it could not.
    bool makeStore() const
    {
        QDir(folder()).mkpath(QStringLiteral("db"));
        return runSqlFile(folder() + QStringLiteral("db/zovev.db"), SuppliedSchemaPath());
    }

    // Copies the build's theme (the pictures) into img/.
    void copyPictures() const
    {
        QDir(folder()).mkpath(QStringLiteral("img"));
        const QString theme = QStringLiteral("img/zovev.svg");
        QFile::copy(qEnvironmentVariable("ZQ_PROGRAM_DIR") + QLatin1Char('/') + theme, folder() + theme);
    }

    Seams seams()
    {
        Seams s;
        s.dialogs = &dialogs;
        s.sound = &sound;
        s.pause = &pause;
        const QString exe = folder() + QStringLiteral("zovev-quelva");
        s.executablePath = [exe] { return exe; };
        const QString user = userFolder();
        s.userFolder = [user] { return user; };
        s.drawSeed = [this] { return seedSource ? seedSource() : SeedWords{seed}; };
        s.today = [this] { return today; };
        s.now = [this] { return now; };
        s.openUrl = [this](const QUrl &url) { opened << url; };
        s.cardGeneratorUrl = cardGeneratorUrl;
        s.showCards = [this](Tf_cartones &window) {
            if (workCards)
                workCards(window);
        };
        return s;
    }

    static bool runSqlFile(const QString &database, const QString &sqlFile);

    QTemporaryDir dir;
    FakeDialogs dialogs;
    Timeline timeline;
    FakeSound sound;
    FakePause pause;
    std::uint32_t seed = 12345; // the same seed gives the same game
    std::function<SeedWords()> seedSource; // when set, seeds the games instead of `seed`
    QDate today = QDate(2020, 10, 23);
    QDateTime now = QDateTime(QDate(2020, 10, 23), QTime(21, 30));
    QList<QUrl> opened;
    // The page "Generar" opens; empty for the program's own "Cartones" window,
    // which `workCards` then works as the operator would before it closes.
    QString cardGeneratorUrl = QStringLiteral("https://www.example.com/cartones-zovev/");
    std::function<void(Tf_cartones &)> workCards;
    QStringList errors; // what the default error report showed, in order

private:
    ErrorReport m_previousReport;
    QString m_folder;
};

} // namespace zq::testing
