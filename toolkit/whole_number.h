#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zappling {

// A whole number of any size, as 32-bit limbs, the least significant first, none of them a
// leading zero: what number text is read and written with exactly.
class WholeNumber {
public:
    explicit WholeNumber(std::uint64_t value);

    bool isZero() const { return limbs_.empty(); }
    int bitLength() const;
    bool atLeast(const WholeNumber& other) const;
    // Its decimal digits, "0" for zero.
    std::string digits() const;

    void multiplyAdd(std::uint32_t factor, std::uint32_t addend);
    void multiplyByPower(std::uint32_t base, long long exponent);
    void shiftLeft(int bits);
    void halve();
    // Only by a number no greater.
    void subtract(const WholeNumber& smaller);

private:
    std::uint32_t divideWithRemainder(std::uint32_t divisor);
    void dropLeadingZeros();

    std::vector<std::uint32_t> limbs_;
};

} // namespace zappling
