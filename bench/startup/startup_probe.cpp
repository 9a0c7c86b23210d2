// SPDX-License-Identifier: MIT
// Times one start of a window program from outside, on an X server without
// a window manager: startup_probe PROGRAM [ARGUMENT...]
//
// Prints one line, "mapped_us shown_us rss_kib": microseconds from just
// before exec until the program's first top-level window is mapped, and
// until that window shows its background colour #C0DCC0 near its top-left
// corner (its first frame is on the screen); then the program's resident
// memory once it has idled for a moment. The program is ended afterwards.
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

template <class Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

long Microseconds(Clock::time_point from, Clock::time_point to) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(to - from).count());
}

// The pixel at x, y of the root window as 0xRRGGBB (a 24- or 32-bit screen).
uint32_t RootPixel(xcb_connection_t* x, xcb_window_t root, int16_t px, int16_t py) {
    const XReply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, root, px, py, 1, 1, ~0u), nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < 4) return 0;
    const uint8_t* bgrx = xcb_get_image_data(image.get());
    return uint32_t{bgrx[2]} << 16 | uint32_t{bgrx[1]} << 8 | bgrx[0];
}

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x) != 0) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    // The first top-level window mapped after the start, with its place.
    xcb_window_t window = XCB_WINDOW_NONE;
    Clock::time_point mapped;
    while (window == XCB_WINDOW_NONE) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(x), &std::free);
        if (!event) return 2;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            mapped = Clock::now();
            window = reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window;
        }
    }
    const XReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr),
                                                    &std::free);
    const auto px = static_cast<int16_t>(geometry->x + 2);
    const auto py = static_cast<int16_t>(geometry->y + 2);
    while (RootPixel(x, root, px, py) != 0xC0DCC0) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // leave the server to the program
    }
    const Clock::time_point shown = Clock::now();

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long resident = ResidentKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::printf("%ld %ld %ld\n", Microseconds(start, mapped), Microseconds(start, shown), resident);
    xcb_disconnect(x);
    return 0;
}
