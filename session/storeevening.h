#pragma once

#include "evening/evening.h"

#include <QString>

namespace zq {

class GameStore;
namespace evening {
struct Acta;
}

// The evening's books in the hall's store, with the actas written into the
// folder "actas/" of the hall's data folder, each named after the day its
// session opened and its number ("acta-2026-12-18-sesion-3.pdf" and ".csv").
class StoreEveningBooks : public evening::EveningBooks
{
public:
    // `dataFolder` is where the store, its copies and the actas are.
    StoreEveningBooks(GameStore &store, std::function<QString()> dataFolder);

    std::optional<evening::SessionMark> openSession() override;
    evening::SessionMark openNewSession(const QDateTime &moment) override;
    QStringList closeSession(int number, const QDateTime &closing) override;
    std::optional<evening::SessionMark> lastClosed() override;
    bool actaWritten(const evening::SessionMark &session) override;
    void noteActaLate(const evening::SessionMark &session, const QDateTime &moment) override;
    QStringList writeActa(int number) override;
    int gamesPlayed(int number) override;
    evening::Programme programme() override;
    evening::BoteSettings boteSettings() override;
    Cents boteBalance() override;
    QString boteProblem() override;

private:
    struct ActaFiles
    {
        QString csv, pdf;
    };
    ActaFiles actaFiles(const evening::SessionMark &session) const;
    // Writes both files of `acta`, each whole or not at all; the files, or
    // FileWriteError naming the one that could not be written.
    QStringList write(const evening::Acta &acta);

    GameStore &m_store;
    std::function<QString()> m_dataFolder;
};

} // namespace zq
