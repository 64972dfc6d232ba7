#pragma once

#include <string_view>

#include <QString>

namespace zappling {

// The scene's texts are UTF-8.
inline QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace zappling
