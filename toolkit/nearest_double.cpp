#include "toolkit/nearest_double.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "toolkit/whole_number.h"

// The C library's strtod would do, but it reads through long double, which WebAssembly has only
// in software: a page that must be quick to arrive carries this instead. Short decimals, all that
// the game writes itself, take one exact multiplication or division; the rest is worked out with
// whole numbers of any size, exactly.

namespace zappling {

namespace {

// A decimal as its significant digits and the power of ten of the last: digits × 10^exponent.
struct Decimal {
    std::string digits; // no leading or trailing zero
    long long exponent = 0;
};

// Digits past these decide only whether the value lies above a tie between two doubles, which a
// last digit 1 in their place tells as well: no double needs more to be told apart from its
// neighbours and from the midpoints between them.
constexpr std::size_t KeptDigits = 800;
// Written exponents beyond this put the value out of every double's reach however many digits
// come before them; held here, they cannot overflow.
constexpr long long FarExponent = 1'000'000;

Decimal decimalOf(std::string_view text) {
    Decimal decimal;
    bool pastThePoint = false;
    bool droppedNonZero = false;
    std::size_t at = 0;
    for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
        const char c = text[at];
        if (c == '.') {
            pastThePoint = true;
        } else if (c == '0' && decimal.digits.empty()) {
            decimal.exponent -= pastThePoint ? 1 : 0;
        } else if (decimal.digits.size() < KeptDigits) {
            decimal.digits.push_back(c);
            decimal.exponent -= pastThePoint ? 1 : 0;
        } else {
            droppedNonZero = droppedNonZero || c != '0';
            decimal.exponent += pastThePoint ? 0 : 1;
        }
    }
    if (droppedNonZero) {
        decimal.digits.push_back('1');
        --decimal.exponent;
    }
    if (at < text.size()) {
        const bool negative = text[at + 1] == '-';
        long long written = 0;
        for (char c : text.substr(at + 1)) {
            if (c >= '0' && c <= '9') {
                written = std::min(written * 10 + (c - '0'), FarExponent);
            }
        }
        decimal.exponent += negative ? -written : written;
    }
    while (!decimal.digits.empty() && decimal.digits.back() == '0') {
        decimal.digits.pop_back();
        ++decimal.exponent;
    }
    return decimal;
}

// Each of these powers of ten is a double exactly, and so is every whole number of up to fifteen
// digits: one multiplication or division of the two rounds once, to the nearest.
constexpr std::size_t ExactDigits = 15;
constexpr long long ExactPowerOfTen = 22;

double exactly(const Decimal& decimal) {
    double whole = 0;
    for (char c : decimal.digits) {
        whole = whole * 10 + (c - '0');
    }
    double power = 1;
    for (long long i = 0; i < std::abs(decimal.exponent); ++i) {
        power *= 10;
    }
    return decimal.exponent < 0 ? whole / power : whole * power;
}

// numerator / denominator rounded to the nearest double, ties to even: its 64 leading bits found
// by long division, and whether anything is left below them.
double nearestTo(WholeNumber numerator, WholeNumber denominator) {
    constexpr int QuotientBits = 64;
    constexpr int DoubleBits = std::numeric_limits<double>::digits;                 // 53
    constexpr int LeastExponent = std::numeric_limits<double>::min_exponent - 1;    // -1022
    constexpr int GreatestExponent = std::numeric_limits<double>::max_exponent - 1; // 1023
    int scale = QuotientBits - 1 - numerator.bitLength() + denominator.bitLength();
    const auto scaleUp = [&](int bits) {
        if (bits >= 0) {
            numerator.shiftLeft(bits);
        } else {
            denominator.shiftLeft(-bits);
        }
    };
    scaleUp(scale);
    WholeNumber divisor = denominator;
    divisor.shiftLeft(QuotientBits - 1);
    if (!numerator.atLeast(divisor)) {
        numerator.shiftLeft(1);
        ++scale;
    }
    std::uint64_t quotient = 0;
    for (int bit = QuotientBits - 1; bit >= 0; --bit, divisor.halve()) {
        if (numerator.atLeast(divisor)) {
            numerator.subtract(divisor);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    const bool belowTheBits = !numerator.isZero();

    // The value lies in [2^leading, 2^(leading + 1)); below the least normal exponent, fewer
    // bits are left to a double.
    const int leading = QuotientBits - 1 - scale;
    if (leading > GreatestExponent) {
        return std::numeric_limits<double>::infinity();
    }
    const int kept = leading >= LeastExponent ? DoubleBits : DoubleBits - (LeastExponent - leading);
    if (kept <= 0) {
        const bool aboveHalfTheLeast =
            kept == 0 && (quotient > std::uint64_t{1} << (QuotientBits - 1) || belowTheBits);
        return aboveHalfTheLeast ? std::numeric_limits<double>::denorm_min() : 0.0;
    }
    const int dropped = QuotientBits - kept;
    std::uint64_t bits = quotient >> dropped;
    const std::uint64_t rest = quotient & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (belowTheBits || (bits & 1) != 0))) {
        ++bits;
    }
    return std::ldexp(static_cast<double>(bits), leading - kept + 1);
}

} // namespace

double nearestDouble(std::string_view plainDecimal) {
    // Past these the value is beyond the largest double, or below half the least.
    constexpr long long BeyondTheLargest = std::numeric_limits<double>::max_exponent10 + 1;
    constexpr long long BelowTheLeast = -324;
    const Decimal decimal = decimalOf(plainDecimal);
    const auto magnitude = static_cast<long long>(decimal.digits.size()) + decimal.exponent;
    if (decimal.digits.empty() || magnitude < BelowTheLeast) {
        return 0.0;
    }
    if (magnitude > BeyondTheLargest) {
        return std::numeric_limits<double>::infinity();
    }
    if (decimal.digits.size() <= ExactDigits && std::abs(decimal.exponent) <= ExactPowerOfTen) {
        return exactly(decimal);
    }
    WholeNumber numerator(0);
    for (char c : decimal.digits) {
        numerator.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    }
    WholeNumber denominator(1);
    (decimal.exponent >= 0 ? numerator : denominator)
        .multiplyByPower(10, std::abs(decimal.exponent));
    return nearestTo(std::move(numerator), std::move(denominator));
}

} // namespace zappling
