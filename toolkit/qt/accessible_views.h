#pragma once

namespace zappling {

// Tells assistive technology (AT-SPI, so Orca) what the game window's own views are, as
// toolkit/accessibility.h says: the window a frame that offers its elements in reading order, the
// meter a progress bar with its reading, a picture an image. Qt's own widgets (labels, text
// fields, the button) speak for themselves. Installed once, where the application starts, before
// any view is asked for; idempotent.
void installAccessibleViews();

} // namespace zappling
