#pragma once

#include <string>

namespace zappling {

// The shortest decimal that reads back as the same finite, positive double, and of those the
// nearest to it: plain digits where the first digit stands up to fifteen places before the point
// or four after it ("100000", "0.0001"), an exponent of at least two digits beyond ("1e+16",
// "1e-05"); a whole number has no point.
std::string shortestText(double positive);

} // namespace zappling
