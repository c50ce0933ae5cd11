// SPDX-License-Identifier: MIT
// Starts a program on an X display and measures it from outside, the same way for any program:
//
//   mapwatch [--idle SECONDS] -- PROGRAM [ARGS...]
//
// It watches the root window for the first top-level window that gets mapped, which is when a
// window system considers a window shown, and prints on one line
//
//   startup_ms=<fork to MapNotify> rss_kb=<VmRSS> hwm_kb=<VmHWM> idle_cpu_ms=<CPU while idle>
//
// The memory is read half a second after the map, once the first frame has been drawn; with
// --idle the program's own CPU time (user and system, from /proc/PID/stat) is measured over that
// many seconds after it. Then the program is ended with SIGTERM.
//
// Events rather than polling: the map is seen the moment the X server reports it, so the figure
// carries no polling interval, and nothing is loaded into the measured program.
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long statusKb(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

// utime + stime in milliseconds.
double cpuMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it start past its closing parenthesis.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14)
            utime = std::stoull(field);
        if (number == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return double(utime + stime) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

void sleepMs(int ms)
{
    timespec wait{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char *argv[])
{
    int idleSeconds = 0;
    int first = 1;
    if (first + 1 < argc && std::strcmp(argv[first], "--idle") == 0) {
        idleSeconds = std::atoi(argv[first + 1]);
        first += 2;
    }
    if (first < argc && std::strcmp(argv[first], "--") == 0)
        ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: mapwatch [--idle SECONDS] -- PROGRAM [ARGS...]\n");
        return 2;
    }

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "mapwatch: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t *error = xcb_request_check(connection, selected)) {
        std::fprintf(stderr, "mapwatch: cannot watch the root window (%d)\n", error->error_code);
        return 1;
    }

    const double started = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::perror("mapwatch: exec");
        _exit(127);
    }

    double mapped = -1;
    const int fd = xcb_get_file_descriptor(connection);
    while (mapped < 0) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect && mapped < 0)
                    mapped = nowMs();
            }
            std::free(event);
        }
        if (mapped >= 0)
            break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "mapwatch: %s ended before showing a window\n", argv[first]);
            return 1;
        }
        if (nowMs() - started > 20000) {
            std::fprintf(stderr, "mapwatch: no window after 20 s\n");
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
        pollfd readable{fd, POLLIN, 0};
        poll(&readable, 1, 100);
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "mapwatch: lost the display\n");
            return 1;
        }
    }

    sleepMs(500);
    const long rss = statusKb(pid, "VmRSS");
    const long hwm = statusKb(pid, "VmHWM");
    double idleCpu = -1;
    if (idleSeconds > 0) {
        const double before = cpuMs(pid);
        sleepMs(idleSeconds * 1000);
        idleCpu = cpuMs(pid) - before;
    }
    std::printf("startup_ms=%.2f rss_kb=%ld hwm_kb=%ld idle_cpu_ms=%.0f\n", mapped - started, rss,
                hwm, idleCpu);

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    return 0;
}
