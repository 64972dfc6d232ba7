#pragma once

#include <string_view>

#include "toolkit/runtime.h"
#include "toolkit/scene.h"

namespace zappling {

// A count lives as decimal text in its text box: read it as a number, add one, write it back.
inline void addOneTo(Scene& form, std::string_view counter) {
    form.setText(counter, NumberToText(Checked(TextToNumber(form.text(counter)) + 1.0)));
}

} // namespace zappling
