#pragma once

// The programs a benchmark measures: started, watched through /proc, and ended and reaped when
// let go, also when the benchmark fails on the way.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class RunningProgram {
public:
    using Clock = std::chrono::steady_clock;

    // The program and its arguments; throws std::runtime_error when it cannot be started.
    explicit RunningProgram(const std::vector<std::string>& command);
    ~RunningProgram(); // ends the program and waits for it
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

    double peakMemoryMiB() const; // VmHWM
    double cpuSeconds() const;    // user and system time so far

private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};
