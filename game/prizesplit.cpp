#include "prizesplit.h"
#include "money.h"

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
    shares.tcaja = RoundToCent((trec - shares.tlin) - shares.tbin);
    return shares;
}

double Collected(int ncar, double vcar)
{
    return RoundToCent(ncar * vcar);
}

} // namespace zq
