#pragma once

#include "check/cp1251.h"
#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace bankolt::test {

// Numbers are written in the tests as UTF-8 and compared as the program keeps them.
inline std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

#ifndef _WIN32
// Runs `body` in a child process and returns what it reported, so that process-wide changes
// (limits, user id) stay in the child.
inline std::string inChild(const std::function<std::string()>& body) {
    int report[2];
    if (pipe(report) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::string what;
        try {
            what = body();
        } catch (const std::exception& error) {
            what = std::string("unexpected: ") + error.what();
        }
        const bool sent = write(report[1], what.data(), what.size()) == ssize_t(what.size());
        _exit(sent ? 0 : 1);
    }
    close(report[1]);
    std::string what;
    char buffer[256];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        what.append(buffer, static_cast<std::size_t>(n));
    close(report[0]);
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        what += " <child failed>";
    return what;
}
#endif

inline std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "<no error>";
}

#ifndef _WIN32
// Ids of two users other than root, for files that belong to someone else.
inline constexpr uid_t kNobody = 65534;
inline constexpr uid_t kDaemon = 1;

// In a child made by inChild: become `uid` for good (from root), so that permission bits
// and folder rules bind. Returns false when that is not possible.
inline bool becomeUser(uid_t uid) {
    if (getuid() != 0)
        return false;
    return setgroups(0, nullptr) == 0 && setgid(uid) == 0 && setuid(uid) == 0;
}
#endif

} // namespace bankolt::test
