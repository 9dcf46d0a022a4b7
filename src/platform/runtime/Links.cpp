/*
 * Checks a link and passes it to the desktop's opener in a child process, or to a recorder when
 * one is set. The check comes first in both cases, so a recorder sees only links that would have
 * been opened. Child processes are remembered between calls so that later calls can reap them.
 */
#include "platform/runtime/Links.h"

#include <cctype>
#include <cstring>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

bool isOpenableLink(const std::string& url) {
    // A leading '-' could be taken by the opener as an option.
    if (url.empty() || url.size() > 8192 || url[0] == '-') return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    // A scheme: letters, digits, '+', '-', '.', then ':'.
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // Local files and scripts are not links the game opens.
    std::string scheme = url.substr(0, colon);
    // Schemes are case-insensitive, so "FILE:" has to compare equal to "file".
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme != "file" && scheme != "javascript" && scheme != "data";
}

namespace {
std::function<void(const std::string&)>& recorder() {
    static std::function<void(const std::string&)> r;
    return r;
}
} // namespace

void setLinkRecorder(std::function<void(const std::string&)> r) { recorder() = std::move(r); }
std::function<void(const std::string&)> linkRecorder() { return recorder(); }

bool openLink(const std::string& url) {
    if (!isOpenableLink(url)) return false;
    if (recorder()) {
        recorder()(url);
        return true;
    }
    // xdg-open hands the address over and exits; earlier handlers are reaped
    // here without waiting, so the frame never blocks.
    static std::vector<pid_t> children;
    for (auto it = children.begin(); it != children.end();) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child still runs. Its pid means it has ended and
        // -1 that it cannot be waited for, and both drop it from the list.
        if (waitpid(*it, &status, WNOHANG) != 0) it = children.erase(it);
        else ++it;
    }
    std::vector<char> prog(std::begin("xdg-open"), std::end("xdg-open"));
    std::vector<char> arg(url.begin(), url.end());
    // The copied characters carry no terminator, and the argument vector needs one.
    arg.push_back('\0');
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Success means that the opener was started, not that it could open the link.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    children.push_back(pid);
    return true;
}

} // namespace platform
