/*
 * Narrows [a, b] around the minimum by the golden ratio, calling f once a step after the first
 * two, and returns the middle of what remains.
 */
#include "platform/drawing/OdGeGoldenMinimum.h"

#include <algorithm>
#include <cmath>

double odGeGoldenMinimum(const std::function<double(double)>& f, double a, double b)
{
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - ratio * (b - a);
    double d = a + ratio * (b - a);
    double fc = f(c);
    double fd = f(d);
    for (int i = 0; i < 200 && b - a > 1e-15 * std::max(1.0, std::fabs(a) + std::fabs(b)); ++i) {
        if (fc < fd) {
            // The minimum lies left of d. The old c serves as the new d, since ratio squared
            // equals 1 - ratio.
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = f(d);
        }
    }
    return (a + b) / 2.0;
}
