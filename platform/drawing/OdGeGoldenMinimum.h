#pragma once

#include <functional>

// The parameter in [a, b] where `f` is least, by golden-section search; `f`
// is taken to fall and then rise there (one minimum).
double odGeGoldenMinimum(const std::function<double(double)>& f, double a, double b);
