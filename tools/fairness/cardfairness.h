#pragma once

#include "cards/strip.h"
#include "tools/fairness/fairness.h"

#include <QByteArray>
#include <array>
#include <functional>

namespace zq::fairness {

// What many strips of one series leave to judge the cards by: on which card
// of its strip each number lands, and on which row of its card when it is
// the only number of its column there. Down a column the numbers grow, so
// where a column holds two or three the smaller ones sit higher by rule;
// a number alone in its column has the three rows to itself, and in a fair
// strip takes each as often.
class CardTally
{
public:
    void addStrip(const cards::Strip &strip);

    long long strips() const { return m_strips; }
    long long brokenStrips() const { return m_broken; }
    // How often `number` came on the card at `place` (from 0) of its strip.
    long long onCard(int number, int place) const { return m_onCard[std::size_t(number - 1)][std::size_t(place)]; }
    // How often `number`, alone in its column, came on `row` (from 0).
    long long aloneOnRow(int number, int row) const { return m_aloneOnRow[std::size_t(number - 1)][std::size_t(row)]; }

private:
    long long m_strips = 0;
    long long m_broken = 0;
    std::array<std::array<long long, cards::CardsPerStrip>, cards::HighestNumber> m_onCard{};
    std::array<std::array<long long, cards::Rows>, cards::HighestNumber> m_aloneOnRow{};
};

// Strips 1 to `strips` of the series with `key`. `progress` is called now
// and then with the count done.
CardTally TallyStrips(const QByteArray &key, int strips, const std::function<void(int)> &progress = {});

// Every strip valid; number by card and number by row by chi-square.
Evaluation EvaluateCards(const CardTally &tally);

// The report's section on the cards (HTML, from its heading).
QString CardsSection(const CardTally &tally, const Evaluation &evaluation, double seconds);

} // namespace zq::fairness
