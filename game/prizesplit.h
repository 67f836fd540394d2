#pragma once

namespace zq {

// False when the three percentages add up to more than 100.
bool PercentagesFit(int pcaja, int plin, int pbin);

struct PrizeShares
{
    double tlin = 0;  // line prize
    double tbin = 0;  // bingo prize
    double tcaja = 0; // house share: what the two rounded prizes leave
};

// Each prize is (percent / 100) x collected, kept to the cent; the house takes
// what is left, so the three always add up to the collected amount. When the
// two rounded prizes come to more than the collected amount, the bingo prize
// gives up the excess cent: no part is ever negative.
PrizeShares SplitPrizes(double trec, int plin, int pbin);

// Cards sold times card price, kept to the cent.
double Collected(int ncar, double vcar);

} // namespace zq
