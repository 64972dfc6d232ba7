#include "bench/processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ; // handed on to the programs measured

namespace {

constexpr double KiBPerMiB = 1024.0;
// In /proc/<pid>/stat the user and system times follow the name and eleven more fields.
constexpr int FieldsBeforeCpuTime = 11;

std::string procFile(pid_t pid, const char* name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    return {std::istreambuf_iterator<char>(file), {}};
}

[[noreturn]] void gone(pid_t pid, const char* what) {
    throw std::runtime_error(std::string("no ") + what + " for process " + std::to_string(pid) +
                             ": it has ended");
}

} // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& command) : started_(Clock::now()) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    if (const int error = posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ)) {
        throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(error));
    }
}

RunningProgram::~RunningProgram() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

double RunningProgram::peakMemoryMiB() const {
    std::istringstream status(procFile(pid_, "status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(line.find(':') + 1)) / KiBPerMiB;
        }
    }
    gone(pid_, "peak memory");
}

double RunningProgram::cpuSeconds() const {
    const std::string stat = procFile(pid_, "stat");
    const std::size_t nameEnd = stat.rfind(')'); // the name may hold blanks and brackets
    if (nameEnd == std::string::npos) {
        gone(pid_, "CPU time");
    }
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string skipped;
    for (int i = 0; i < FieldsBeforeCpuTime; ++i) {
        fields >> skipped;
    }
    long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
