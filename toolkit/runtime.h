#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/failure.h"

namespace zappling {

// Nearest 32-bit integer, halves to the even neighbour (312.5 -> 312, 2.5 -> 2).
std::int32_t RoundToLong(double x);

// Locale-independent decimal text to a number: optional blanks around, an optional sign, digits
// with an optional fraction and exponent. Anything else, or a value that is not finite, fails.
double TextToNumber(std::string_view text);

// Shortest text that reads back as the same double; whole numbers carry no point ("0", "10").
std::string NumberToText(double x);

// As NumberToText, with a blank in the sign position of a value that is not negative (" 7", "-2").
std::string SignedNumberText(double x);

// A computed number is used only if the arithmetic that made it stayed finite.
template <typename Number> Number Checked(Number result) {
    if (!std::isfinite(result)) {
        throw Failure("arithmetic overflow or invalid operation");
    }
    return result;
}

} // namespace zappling
