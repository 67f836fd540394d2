#include "tools/fairness/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::stats {

namespace {

constexpr double Epsilon = 1e-15;
constexpr double Tiny = 1e-300;
constexpr int MaxIterations = 1000000;

// e^-x x^a / Gamma(a), the factor both expansions share.
double GammaPrefactor(double a, double x)
{
    return std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// P(a, x) by its power series; converges quickly for x < a + 1.
double LowerBySeries(double a, double x)
{
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n < MaxIterations; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * Epsilon)
            break;
    }
    return sum * GammaPrefactor(a, x);
}

// Q(a, x) by its continued fraction (modified Lentz); converges quickly for
// x >= a + 1.
double UpperByContinuedFraction(double a, double x)
{
    double b = x + 1 - a;
    double c = 1 / Tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < MaxIterations; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < Tiny)
            d = Tiny;
        c = b + an / c;
        if (std::fabs(c) < Tiny)
            c = Tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < Epsilon)
            break;
    }
    return GammaPrefactor(a, x) * h;
}

} // namespace

double GammaP(double a, double x)
{
    if (x <= 0)
        return 0;
    return x < a + 1 ? LowerBySeries(a, x) : 1 - UpperByContinuedFraction(a, x);
}

double GammaQ(double a, double x)
{
    if (x <= 0)
        return 1;
    return x < a + 1 ? 1 - LowerBySeries(a, x) : UpperByContinuedFraction(a, x);
}

double ChiSquareSurvival(double chi2, double df)
{
    return GammaQ(df / 2, chi2 / 2);
}

double NormalTwoSided(double z)
{
    // z squared is a chi-square with one degree of freedom.
    return GammaQ(0.5, z * z / 2);
}

double PoissonAtLeast(long long count, double mean)
{
    if (count <= 0)
        return 1;
    if (mean <= 0)
        return 0;
    // P(N >= k) for a Poisson N is P(k, mean): the k-th arrival comes by `mean`.
    return GammaP(double(count), mean);
}

double KolmogorovSurvival(double lambda)
{
    constexpr double Pi = 3.14159265358979323846;
    if (lambda <= 0)
        return 1;
    if (lambda < 1.18) {
        // Jacobi's form of the same series, which converges fast for small lambda.
        const double y = std::exp(-Pi * Pi / (8 * lambda * lambda));
        double sum = 0;
        for (int j = 1; j <= 50; ++j) {
            const double term = std::pow(y, double((2 * j - 1) * (2 * j - 1)));
            sum += term;
            if (term < Epsilon * sum)
                break;
        }
        return std::clamp(1 - std::sqrt(2 * Pi) / lambda * sum, 0.0, 1.0);
    }
    double sum = 0;
    double sign = 1;
    for (int j = 1; j <= 100; ++j) {
        const double term = std::exp(-2 * double(j) * j * lambda * lambda);
        sum += sign * term;
        sign = -sign;
        if (term < Epsilon * sum)
            break;
    }
    return std::clamp(2 * sum, 0.0, 1.0);
}

KsResult KsUniform(std::vector<double> values)
{
    KsResult result;
    if (values.empty())
        return result;
    std::sort(values.begin(), values.end());
    const double n = double(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double u = std::clamp(values[i], 0.0, 1.0);
        result.d = std::max({result.d, (double(i) + 1) / n - u, u - double(i) / n});
    }
    const double root = std::sqrt(n);
    result.p = KolmogorovSurvival((root + 0.12 + 0.11 / root) * result.d);
    return result;
}

double WeightedChiSquareSurvival(double x, const std::vector<ChiSquarePart> &parts)
{
    double mean = 0;      // sum of w k
    double halfVar = 0;   // sum of w^2 k: half the variance
    for (const ChiSquarePart &part : parts) {
        mean += part.weight * part.df;
        halfVar += part.weight * part.weight * part.df;
    }
    if (halfVar <= 0)
        return x > 0 ? 0 : 1;
    const double scale = halfVar / mean;
    const double df = mean * mean / halfVar;
    return ChiSquareSurvival(x / scale, df);
}

Moments RunsMoments(long long above, long long below)
{
    Moments m;
    const double n1 = double(above);
    const double n2 = double(below);
    const double n = n1 + n2;
    if (n1 == 0 || n2 == 0) {
        m.mean = n > 0 ? 1 : 0;
        return m;
    }
    m.mean = 2 * n1 * n2 / n + 1;
    m.variance = 2 * n1 * n2 * (2 * n1 * n2 - n) / (n * n * (n - 1));
    return m;
}

Moments NeighbourProductMoments(const std::vector<double> &centredValues)
{
    Moments m;
    const double n = double(centredValues.size());
    if (centredValues.size() < 2)
        return m;
    double s2 = 0;
    double s4 = 0;
    for (double x : centredValues) {
        s2 += x * x;
        s4 += x * x * x * x;
    }
    // Expectations over a random order of one product of two distinct values,
    // of two products sharing a value (neighbouring products), and of two
    // products of four distinct values; with the values adding up to zero,
    // the sums over distinct indices reduce to these power sums.
    const double one = -s2 / (n * (n - 1));
    const double square = (s2 * s2 - s4) / (n * (n - 1));
    const double sharing = n >= 3 ? (2 * s4 - s2 * s2) / (n * (n - 1) * (n - 2)) : 0;
    const double apart = n >= 4 ? (3 * s2 * s2 - 6 * s4) / (n * (n - 1) * (n - 2) * (n - 3)) : 0;
    m.mean = (n - 1) * one;
    m.variance = (n - 1) * (square - one * one) + 2 * (n - 2) * (sharing - one * one)
        + (n - 2) * (n - 3) * (apart - one * one);
    return m;
}

std::vector<ChiSquarePart> NeighbourPairParts(int balls)
{
    // The covariance of the pair counts of one game is unchanged by any
    // relabelling of the balls, so it acts as one number on each part of the
    // space of pair tables that relabelling keeps apart: tables symmetric in
    // (a, b) with rows adding up to zero, antisymmetric ones likewise, and
    // tables that depend on one ball of the pair only. Those numbers, times
    // `balls`, are the weights; the parts' sizes are the degrees of freedom.
    const double n = balls;
    return {
        {1.0, n * (n - 3) / 2},
        {(n + 2) / n + 2 / (n * (n - 1)), (n - 1) * (n - 2) / 2},
        {1 / (n - 1), 2 * (n - 1)},
    };
}

} // namespace zq::stats
