#include "bench/sound_server.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

std::filesystem::path newFolder() {
    char name[] = "/tmp/zappling-sound-bench-XXXXXX";
    if (!mkdtemp(name)) {
        throw std::runtime_error("no folder for the sound server");
    }
    return name;
}

void waitFor(const std::filesystem::path& path) {
    for (int tries = 0; !std::filesystem::exists(path); ++tries) {
        if (tries == 100) {
            throw std::runtime_error("no " + path.string() + " after 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace

OwnSoundServer::OwnSoundServer() : folder_(newFolder()) {
    server_.emplace(std::vector<std::string>{ZAPPLING_SOUND_SERVER, folder_.string()});
    waitFor(folder_ / "socket");
    setenv("PULSE_SERVER", ("unix:" + (folder_ / "socket").string()).c_str(), 1);
}

OwnSoundServer::~OwnSoundServer() {
    server_.reset();
    std::filesystem::remove_all(folder_);
}
