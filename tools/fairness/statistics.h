#pragma once

#include <vector>

// The probability functions behind the fairness report, written out here so
// that every figure of the report can be followed to its formula.
namespace zq::stats {

// Regularized incomplete gamma functions: P(a, x) = gamma(a, x) / Gamma(a)
// and Q(a, x) = 1 - P(a, x), for a > 0 and x >= 0.
double GammaP(double a, double x);
double GammaQ(double a, double x);

// The chance that a chi-square with `df` degrees of freedom reaches `chi2`.
double ChiSquareSurvival(double chi2, double df);

// The chance that a standard normal lies at least |z| from zero.
double NormalTwoSided(double z);

// The chance that a Poisson count with the given mean reaches `count`.
double PoissonAtLeast(long long count, double mean);

// Kolmogorov's limiting distribution: the chance that sqrt(n) times the
// largest distance between an empirical and the true distribution function
// exceeds `lambda`.
double KolmogorovSurvival(double lambda);

struct KsResult
{
    double d = 0; // largest distance between the sample's and the uniform distribution function
    double p = 1;
};

// One-sample Kolmogorov-Smirnov test of `values` against the uniform
// distribution on [0, 1], with Stephens' correction for small samples.
KsResult KsUniform(std::vector<double> values);

// A sum of independent chi-squares, each with its weight: a statistic whose
// cells are not independent has this distribution in the limit.
struct ChiSquarePart
{
    double weight;
    double df;
};

// The chance that such a sum reaches `x`, by matching the first two moments
// with a scaled chi-square (Satterthwaite). Exact when all weights are equal.
double WeightedChiSquareSurvival(double x, const std::vector<ChiSquarePart> &parts);

struct Moments
{
    double mean = 0;
    double variance = 0;
};

// Runs of values above and below the median in a random order of `above`
// values above it and `below` values below it (Wald and Wolfowitz).
Moments RunsMoments(long long above, long long below);

// The sum of products of neighbours, x1 x2 + x2 x3 + ... + x(n-1) xn, over a
// random order of the given values, which must add up to zero.
Moments NeighbourProductMoments(const std::vector<double> &centredValues);

// The distribution, as weighted chi-squares, of the chi-square of ordered
// pairs of neighbours over whole games of `balls` balls: each game is a random
// order of all balls, so a pair (a, b) comes at most once per game, with
// chance 1 / balls, and the pairs of one game depend on each other.
std::vector<ChiSquarePart> NeighbourPairParts(int balls);

} // namespace zq::stats
