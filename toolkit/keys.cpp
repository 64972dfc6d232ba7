#include "toolkit/keys.h"

#include <algorithm>
#include <cctype>

namespace zappling {

std::string keyName(std::string_view key) {
    if (key == " ") {
        return "Space";
    }
    if (key == "+") {
        return "Plus";
    }
    if (key == "-") {
        return "Minus";
    }
    std::string name(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

} // namespace zappling
