#include "game/prizesplit.h"
#include "game/money.h"

#include <cmath>
#include <cstdint>

namespace zq {

bool PercentagesFit(int pcaja, int plin, int pbin)
{
    const std::int64_t sum = std::int64_t(pcaja) + plin + pbin;
    return sum <= 100;
}

PrizeShares SplitPrizes(double trec, int plin, int pbin)
{
    // The percentage is divided first and the quotient multiplied: the order
    // decides the cent in cases such as 75 % of 2.70.
    PrizeShares shares;
    shares.tlin = RoundToCent((plin / 100.0) * trec);
    shares.tbin = RoundToCent((pbin / 100.0) * trec);
    // Both prizes can round up by half a cent (45 % and 55 % of 27.50): the
    // bingo prize gives up the cent the two take beyond the collected amount,
    // so the house never gets a negative share. Counted in whole cents.
    const auto cents = [](double amount) { return std::llround(amount * 100.0); };
    const long long excess = cents(shares.tlin) + cents(shares.tbin) - cents(trec);
    if (excess > 0)
        shares.tbin = double(cents(shares.tbin) - excess) / 100.0;
    shares.tcaja = RoundToCent((trec - shares.tlin) - shares.tbin);
    return shares;
}

double Collected(int ncar, double vcar)
{
    return RoundToCent(ncar * vcar);
}

} // namespace zq
