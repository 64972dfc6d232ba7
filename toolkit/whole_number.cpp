/*
 * Does exact arithmetic on whole numbers of any size, held as 32-bit limbs from the least
 * significant up, with carries and borrows passed on in 64-bit intermediates. Zero is the empty
 * vector, and the top limb is kept nonzero, which the size comparison and the bit count rely on.
 * Operations that can shrink the number therefore end by dropping leading zeros. Decimal text
 * comes from repeated division of a copy.
 */
#include "toolkit/whole_number.h"

#include <algorithm>

namespace zappling {

WholeNumber::WholeNumber(std::uint64_t value) {
    for (; value != 0; value >>= 32) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
    }
}

int WholeNumber::bitLength() const {
    if (limbs_.empty()) {
        return 0;
    }
    // Limbs below the top count in full: 2^32 is {0, 1}, so 32 + 1 = 33 bits.
    int bits = 32 * static_cast<int>(limbs_.size() - 1);
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) {
        ++bits;
    }
    return bits;
}

bool WholeNumber::atLeast(const WholeNumber& other) const {
    if (limbs_.size() != other.limbs_.size()) {
        return limbs_.size() > other.limbs_.size();
    }
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        if (limbs_[i] != other.limbs_[i]) {
            return limbs_[i] > other.limbs_[i];
        }
    }
    return true;
}

std::string WholeNumber::digits() const {
    if (isZero()) {
        return "0";
    }
    constexpr std::uint32_t Billion = 1'000'000'000; // nine digits at a time
    WholeNumber rest = *this;
    std::string digits;
    while (!rest.isZero()) {
        std::uint32_t nine = rest.divideWithRemainder(Billion);
        // Zeros inside the number are kept while more remains above: 1'000'000'005 gives 5 and
        // eight zeros, then 1 alone, without padding.
        for (int i = 0; i < 9 && (nine != 0 || !rest.isZero()); ++i, nine /= 10) {
            digits.push_back(static_cast<char>('0' + nine % 10));
        }
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

void WholeNumber::multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 stays under 2^64.
        carry += std::uint64_t{limb} * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
}

void WholeNumber::multiplyByPower(std::uint32_t base, long long exponent) {
    for (; exponent > 0; --exponent) {
        multiplyAdd(base, 0);
    }
}

void WholeNumber::shiftLeft(int bits) {
    if (isZero()) {
        return;
    }
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    const int within = bits % 32;
    // Whole limbs were enough; going on would shift a 32-bit limb by 32, which is undefined.
    if (within == 0) {
        return;
    }
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - within);
        limb = (limb << within) | carry;
        carry = next;
    }
    if (carry != 0) {
        limbs_.push_back(carry);
    }
}

void WholeNumber::halve() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // The limb above is still unshifted here, so its lowest bit can move down.
        const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
        limbs_[i] = (limbs_[i] >> 1) | high;
    }
    dropLeadingZeros();
}

void WholeNumber::subtract(const WholeNumber& smaller) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::int64_t difference =
            std::int64_t{limbs_[i]} - borrow - (i < smaller.limbs_.size() ? smaller.limbs_[i] : 0);
        borrow = difference < 0 ? 1 : 0;
        // A borrow adds 2^32 back: {0, 1} less {1} gives -1, stored as 2^32 - 1, and the top limb
        // becomes 0 and is dropped.
        limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    dropLeadingZeros();
}

std::uint32_t WholeNumber::divideWithRemainder(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        remainder = (remainder << 32) | limbs_[i];
        // The remainder carried in is below the divisor, so each quotient fits one limb.
        limbs_[i] = static_cast<std::uint32_t>(remainder / divisor);
        remainder %= divisor;
    }
    dropLeadingZeros();
    return static_cast<std::uint32_t>(remainder);
}

void WholeNumber::dropLeadingZeros() {
    while (!limbs_.empty() && limbs_.back() == 0) {
        limbs_.pop_back();
    }
}

} // namespace zappling
