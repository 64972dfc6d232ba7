#pragma once

#include <stdexcept>
#include <string>

namespace zappling {

// The one kind of failure a handler can meet: a refused property access, a text that is no
// number, an arithmetic fault. It unwinds the handler at the failing step; whatever the handler
// wrote before stays written. Dispatch catches it once and hands it to the error report.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& what) : std::runtime_error(what) {}
};

} // namespace zappling
