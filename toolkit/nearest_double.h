#pragma once

#include <string_view>

namespace zappling {

// The double nearest to a plain decimal (digits with at most one point among them and at least
// one digit, then perhaps an e or E, a sign or none, and digits), ties to even; infinite beyond
// the largest double, zero below half the least. In every locale, "." is the point.
double nearestDouble(std::string_view plainDecimal);

} // namespace zappling
