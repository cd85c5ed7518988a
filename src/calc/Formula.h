#pragma once

#include "calc/Exact.h"
#include "common/Currency.h"

#include <array>

namespace qmz3::calc {

// A linear formula a·A + b·B + c·C + d·D + t·T over the sizes (and a fire-proofing thickness),
// the shape of every girth and area formula of painting and fire-proofing.
struct Formula
{
    int a = 0, b = 0, c = 0, d = 0, t = 0;
    bool pi = false; // (A + t) × 3.14 for pipes
    Exact eval(const std::array<common::Currency, 4> &size, int thickness = 0) const
    {
        Exact v = Exact::fromCurrency(size[0]) * a + Exact::fromCurrency(size[1]) * b +
                  Exact::fromCurrency(size[2]) * c + Exact::fromCurrency(size[3]) * d +
                  Exact::fromInt(thickness) * t;
        return pi ? v * Exact::fromScaled(314, 2) : v;
    }
};

} // namespace qmz3::calc
