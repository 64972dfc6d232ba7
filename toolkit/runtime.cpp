#include "toolkit/runtime.h"

#include <cmath>
#include <limits>

#include "toolkit/nearest_double.h"
#include "toolkit/shortest_text.h"

namespace zappling {

namespace {

std::string_view trimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the run of digits that starts at `from` ends.
std::size_t endOfDigits(std::string_view text, std::size_t from) {
    while (from < text.size() && isDigit(text[from])) {
        ++from;
    }
    return from;
}

// Digits with at most one point among them, one digit at least, then perhaps an exponent: an e
// or E, a sign or none, and digits. No sign before it, no blanks, no "inf", "nan" or "0x".
bool isPlainDecimal(std::string_view text) {
    std::size_t at = endOfDigits(text, 0);
    std::size_t digits = at;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionEnd = endOfDigits(text, at + 1);
        digits += fractionEnd - at - 1;
        at = fractionEnd;
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const std::size_t exponent =
            at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? at + 2 : at + 1;
        at = endOfDigits(text, exponent);
        if (at == exponent) {
            return false;
        }
    }
    return at == text.size();
}

std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result.append(text).push_back('"');
    return result;
}

// Whatever the double, for a failure's words.
std::string anyNumberText(double x) {
    if (std::isnan(x)) {
        return "nan";
    }
    const std::string sign = std::signbit(x) ? "-" : "";
    if (std::isinf(x)) {
        return sign + "inf";
    }
    return sign + (x == 0.0 ? "0" : shortestText(std::abs(x)));
}

} // namespace

std::int32_t RoundToLong(double x) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    const double rounded = std::nearbyint(x);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        throw Failure(anyNumberText(x) + " is out of the 32-bit range");
    }
    return static_cast<std::int32_t>(rounded);
}

double TextToNumber(std::string_view text) {
    std::string_view rest = trimBlanks(text);
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        rest.remove_prefix(1);
    }
    const double value =
        isPlainDecimal(rest) ? nearestDouble(rest) : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(value)) {
        throw Failure(quoted(text) + " is not a number");
    }
    return negative ? -value : value;
}

std::string NumberToText(double x) {
    if (!std::isfinite(x)) {
        throw Failure("a number that is not finite has no text");
    }
    if (x == 0.0) {
        return "0"; // also for -0, which no player should ever see
    }
    return x < 0.0 ? "-" + shortestText(-x) : shortestText(x);
}

std::string SignedNumberText(double x) {
    std::string text = NumberToText(x);
    return x < 0.0 ? text : " " + text;
}

} // namespace zappling
