#pragma once
// Runs the game (or another program) to its end and keeps its status and what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game_binary.h"

namespace e2e {

struct Outcome {
    int status = -1;     // the exit status, -1 when the program did not exit by itself
    std::string output;  // standard output (and standard error, unless it went to a file)
    std::string errors;  // standard error, when it went to a file
};

inline std::string ShellQuoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// Runs `program` (the game when empty) with `args` and an empty standard input. Standard error goes
/// to `errorsFile` and is read back into `errors` when one is named, else into `output`. At most
/// 4 MiB of output is kept.
inline Outcome RunProgram(const std::vector<std::string>& args, const std::string& errorsFile = "",
                          const std::string& program = "") {
    std::string command = ShellQuoted(program.empty() ? testpaths::GameBinary() : program);
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    command += " </dev/null 2>" + (errorsFile.empty() ? std::string("&1") : ShellQuoted(errorsFile));
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && outcome.output.size() < 1 << 22)
        outcome.output.append(buffer, n);
    const int raw = ::pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (!errorsFile.empty()) {
        std::ifstream in(errorsFile);
        outcome.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return outcome;
}

}  // namespace e2e
