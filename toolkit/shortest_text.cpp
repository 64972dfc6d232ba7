#include "toolkit/shortest_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "toolkit/nearest_double.h"
#include "toolkit/whole_number.h"

// Written with the game's own reading (nearest_double.h) rather than a library's writer, whose
// tables and code would be much of what the page sends before its first bird: the exact value's
// digits, cut shorter until one digit less would no longer read back the same.

namespace zappling {

namespace {

// A positive decimal: its digits, the first not zero, the last not zero unless it is the only
// one; and the power of ten of the first.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

void dropTrailingZeros(Decimal& decimal) {
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') {
        decimal.digits.pop_back();
    }
}

// Every double is a whole number times a power of two, m × 2^e: for a negative e, that is
// m × 5^-e × 10^e, whose digits are those of the whole number m × 5^-e.
Decimal exactly(double positive) {
    constexpr int MantissaBits = std::numeric_limits<double>::digits;
    int exponent = 0;
    const double fraction = std::frexp(positive, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, MantissaBits));
    const int twos = exponent - MantissaBits;
    WholeNumber whole(mantissa);
    if (twos >= 0) {
        whole.shiftLeft(twos);
    } else {
        whole.multiplyByPower(5, -twos);
    }
    Decimal decimal{whole.digits(), 0};
    decimal.exponent = static_cast<int>(decimal.digits.size()) - 1 + std::min(twos, 0);
    dropTrailingZeros(decimal);
    return decimal;
}

// The first `count` digits, and one more in the last of them where `up`.
Decimal cut(const Decimal& exact, std::size_t count, bool up) {
    Decimal decimal{exact.digits.substr(0, count), exact.exponent};
    if (up) {
        std::size_t at = count;
        for (; at > 0 && decimal.digits[at - 1] == '9'; --at) {
            decimal.digits[at - 1] = '0';
        }
        if (at == 0) {
            decimal.digits.insert(0, 1, '1');
            ++decimal.exponent;
        } else {
            ++decimal.digits[at - 1];
        }
    }
    dropTrailingZeros(decimal);
    return decimal;
}

double readBack(const Decimal& decimal) {
    const int last = decimal.exponent - static_cast<int>(decimal.digits.size()) + 1;
    return nearestDouble(decimal.digits + "e" + std::to_string(last));
}

// Whether the digits past the first `count` make more than half a unit of the last kept; at
// exactly half, whether the last kept is odd, as the nearer of two equally near is the even.
bool upIsNearer(const Decimal& exact, std::size_t count) {
    const char next = exact.digits[count];
    if (next != '5' || exact.digits.size() > count + 1) {
        return next >= '5';
    }
    return (exact.digits[count - 1] - '0') % 2 != 0;
}

Decimal shortest(double positive) {
    const Decimal exact = exactly(positive);
    for (std::size_t count = 1; count < exact.digits.size(); ++count) {
        const Decimal down = cut(exact, count, false);
        const Decimal up = cut(exact, count, true);
        const bool downReads = readBack(down) == positive;
        const bool upReads = readBack(up) == positive;
        if (downReads && upReads) {
            return upIsNearer(exact, count) ? up : down;
        }
        if (downReads || upReads) {
            return downReads ? down : up;
        }
    }
    return exact;
}

// Plain digits from a ten-thousandth up to the sixteenth place before the point.
constexpr int LeastPlain = -4;
constexpr int BeyondPlain = 16;

constexpr double powerOfTen(int exponent) {
    double power = 1;
    for (; exponent > 0; --exponent) {
        power *= 10;
    }
    return power;
}

std::string plainText(const Decimal& decimal) {
    const int places = static_cast<int>(decimal.digits.size());
    if (decimal.exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') +
               decimal.digits;
    }
    if (places <= decimal.exponent + 1) {
        return decimal.digits +
               std::string(static_cast<std::size_t>(decimal.exponent + 1 - places), '0');
    }
    return decimal.digits.substr(0, static_cast<std::size_t>(decimal.exponent + 1)) + "." +
           decimal.digits.substr(static_cast<std::size_t>(decimal.exponent + 1));
}

std::string exponentText(const Decimal& decimal) {
    std::string text = decimal.digits.substr(0, 1);
    if (decimal.digits.size() > 1) {
        text += "." + decimal.digits.substr(1);
    }
    const int power = std::abs(decimal.exponent);
    return text + (decimal.exponent < 0 ? "e-" : "e+") + (power < 10 ? "0" : "") +
           std::to_string(power);
}

} // namespace

std::string shortestText(double positive) {
    // Whole numbers, all that the game counts, need no search.
    if (positive < powerOfTen(BeyondPlain) && std::trunc(positive) == positive) {
        return std::to_string(static_cast<std::uint64_t>(positive));
    }
    const Decimal decimal = shortest(positive);
    return decimal.exponent >= LeastPlain && decimal.exponent < BeyondPlain ? plainText(decimal)
                                                                            : exponentText(decimal);
}

} // namespace zappling
