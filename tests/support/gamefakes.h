#pragma once

// Recording stand-ins for what the game core speaks, pauses and asks through;
// free of widgets, so the core's own tests use them too.

#include "announcer/announcer.h"
#include "cards/verdict.h"
#include "common/dialogs.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace zq::testing {

// Everything the operator was told or asked, in order, as "notice: ...",
// "confirm: title | text" and, for a card checked at a claim question,
// "card: typed -> VERDICT". Confirmations take the next queued answer (Yes
// when none is queued). A claim question checks the cards queued for it, and
// then takes the next queued answer, or when none is queued and cards were
// checked, the answer Enter gives.
class FakeDialogs : public Dialogs
{
public:
    void notice(const QString &text) override
    {
        log << QStringLiteral("notice: ") + text;
        if (onNotice)
            onNotice(text);
        if (whileShown)
            whileShown();
    }
    bool confirm(const QString &title, const QString &text) override
    {
        log << QStringLiteral("confirm: %1 | %2").arg(title, text);
        if (whileShown)
            whileShown();
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    bool confirmNoByDefault(const QString &title, const QString &text) override
    {
        noByDefault << title;
        return confirm(title, text);
    }
    ClaimAnswer askClaim(const QString &title, const QString &text, const CardCheck &check) override
    {
        const QStringList typed = cardsTyped.isEmpty() ? QStringList() : cardsTyped.takeFirst();
        if (typed.isEmpty())
            return ClaimAnswer{confirm(title, text), {}};
        log << QStringLiteral("confirm: %1 | %2").arg(title, text);
        ClaimAnswer answer;
        for (const QString &card : typed) {
            answer.cards << check(card);
            log << QStringLiteral("card: %1 -> %2").arg(card, cards::VerdictWord(answer.cards.last().verdict));
        }
        if (beforeAnswer)
            beforeAnswer();
        answer.yes = answers.isEmpty() ? cards::DefaultClaimAnswer(answer.cards) : answers.takeFirst();
        return answer;
    }
    QStringList notices() const
    {
        QStringList out;
        for (const QString &line : log)
            if (line.startsWith(QLatin1String("notice: ")))
                out << line.mid(8);
        return out;
    }
    QStringList log;
    // The titles of the questions asked with No as the answer Enter gives.
    QStringList noByDefault;
    QVector<bool> answers;
    // For each claim question in turn, the cards typed at it.
    QVector<QStringList> cardsTyped;
    // Lets a test look at the store after the cards are checked and before
    // the claim is answered.
    std::function<void()> beforeAnswer;
    // Lets a test look at the window while a notice is open.
    std::function<void(const QString &)> onNotice;
    // Runs while a notice or a question is up, before it is answered: what a
    // real box lets happen behind it, whose own event loop keeps the
    // program's timers and queued work going.
    std::function<void()> whileShown;
};

// Sounds played and pauses taken, in one timeline: "play <path>", "pause <ms>".
struct Timeline
{
    QStringList events;
};

class FakeSound : public SoundOutput
{
public:
    explicit FakeSound(Timeline &timeline) : m_timeline(timeline) {}
    void play(const QString &path) override
    {
        m_timeline.events << QStringLiteral("play ") + path;
        if (onPlay)
            onPlay(path);
    }
    // Lets a test look at the window at the moment a sound starts.
    std::function<void(const QString &)> onPlay;

private:
    Timeline &m_timeline;
};

class FakePause : public Pause
{
public:
    explicit FakePause(Timeline &timeline) : m_timeline(timeline) {}
    void wait(int milliseconds) override
    {
        m_timeline.events << QStringLiteral("pause %1").arg(milliseconds);
        if (onWait)
            onWait(milliseconds);
    }
    // Lets a test look at the game while the pause runs.
    std::function<void(int)> onWait;

private:
    Timeline &m_timeline;
};

} // namespace zq::testing
