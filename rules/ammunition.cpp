#include "rules/ammunition.h"

#include <cmath>
#include <string>

#include "toolkit/runtime.h"

namespace zappling {

namespace {

int shotsIn(float ammunition) {
    return ammunition > EmptyGun ? static_cast<int>(std::ceil((ammunition - EmptyGun) / ShotCost))
                                 : 0;
}

std::string shotsInWords(int shots) {
    if (shots == 0) {
        return "empty";
    }
    return NumberToText(shots) + (shots == 1 ? " shot left" : " shots left");
}

} // namespace

MeterReading shotsLeft(float ammunition) {
    const int shots = shotsIn(ammunition);
    return {shots, shotsIn(FullBar), shotsInWords(shots)};
}

} // namespace zappling
