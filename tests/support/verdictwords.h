#pragma once

#include "cards/verdict.h"

namespace zq::testing {

// The verdict the claims log writes as `word`; Unknown for any other text.
inline cards::Verdict VerdictOfWord(const QString &word)
{
    for (cards::Verdict verdict : {cards::Verdict::Valid, cards::Verdict::Late, cards::Verdict::NotValid,
                                   cards::Verdict::NotSold})
        if (cards::VerdictWord(verdict) == word)
            return verdict;
    return cards::Verdict::Unknown;
}

} // namespace zq::testing
