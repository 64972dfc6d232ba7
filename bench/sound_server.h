#pragma once

// A PulseAudio server of the benchmark's own (tests/e2e/sound_server.sh), with one sink that plays
// to nowhere: the programs measured play their sounds to it, as a player's would to theirs, and
// none reaches whoever runs the benchmarks. Gone with its folder when let go.

#include <filesystem>
#include <optional>

#include "bench/processes.h"

class OwnSoundServer {
public:
    // Once its socket is there; PULSE_SERVER names it for this process and those it starts.
    OwnSoundServer();
    ~OwnSoundServer();
    OwnSoundServer(const OwnSoundServer&) = delete;
    OwnSoundServer& operator=(const OwnSoundServer&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::optional<RunningProgram> server_;
};
