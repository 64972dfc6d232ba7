#include "toolkit/runtime.h"

#include <limits>
#include <system_error>

// The standard's from_chars and to_chars know no floating point in LLVM's library (the browser's
// build, macOS): these two serve every standard library alike.
#include <fast_float/fast_float.h>
// Number text follows no locale, so fmt goes without std::locale, which would otherwise be much
// of what the browser downloads.
#define FMT_STATIC_THOUSANDS_SEPARATOR ','
#include <fmt/format.h>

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

bool startsWithDigitOrPoint(std::string_view text) {
    return !text.empty() && ((text.front() >= '0' && text.front() <= '9') || text.front() == '.');
}

std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result.append(text).push_back('"');
    return result;
}

// Shortest text that reads back as the same double: plain digits up to sixteen places before the
// point, an exponent beyond ("100000", "1e+308").
std::string shortestText(double x) { return fmt::to_string(x); }

} // namespace

std::int32_t RoundToLong(double x) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    const double rounded = std::nearbyint(x);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        throw Failure(shortestText(x) + " is out of the 32-bit range");
    }
    return static_cast<std::int32_t>(rounded);
}

double TextToNumber(std::string_view text) {
    std::string_view rest = trimBlanks(text);
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        rest.remove_prefix(1);
    }
    // from_chars would also take "inf", "nan" and a second sign; only plain decimals count.
    double value = 0.0;
    const auto [end, error] =
        startsWithDigitOrPoint(rest)
            ? fast_float::from_chars(rest.data(), rest.data() + rest.size(), value)
            : fast_float::from_chars_result{rest.data(), std::errc::invalid_argument};
    if (error != std::errc{} || end != rest.data() + rest.size() || !std::isfinite(value)) {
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
    return shortestText(x);
}

std::string SignedNumberText(double x) {
    std::string text = NumberToText(x);
    return x < 0.0 ? text : " " + text;
}

} // namespace zappling
