#include "toolkit/speech.h"

namespace zappling {

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string phrase;
    for (const std::string& w : words) {
        if (!phrase.empty()) {
            phrase += Speech::Between;
        }
        phrase += w;
    }
    return phrase;
}

} // namespace

void Speech::gather(std::string_view words) {
    if (!dialogWaits_) {
        gathered_.emplace_back(words);
    }
}

void Speech::sayGathered() {
    if (gathered_.empty()) {
        return;
    }
    const std::string phrase = joined(gathered_);
    gathered_.clear();
    binding_.say(phrase);
}

Speech::WhileTheDialogWaits::WhileTheDialogWaits(Speech& speech) : speech_(speech) {
    speech_.sayGathered();
    speech_.dialogWaits_ = true;
}

Speech::WhileTheDialogWaits::~WhileTheDialogWaits() { speech_.dialogWaits_ = false; }

} // namespace zappling
