// SPDX-License-Identifier: MIT
#include "support/VirtualDisplay.h"

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

extern char** environ;

namespace lectavo::testing {

struct VirtualDisplay::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;
    ~Connection()
    {
        if (xcb)
            xcb_disconnect(xcb);
    }
};

namespace {

// Reads the display number the server writes once it accepts connections; -1 on failure or timeout.
int readDisplayNumber(int fd, int timeoutMs)
{
    std::string text;
    while (text.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return -1;
        char buf[32];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            return -1;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return std::atoi(text.c_str());
}

}  // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(QSize size, QString& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = QStringLiteral("pipe failed");
        return nullptr;
    }
    const std::string screen = std::to_string(size.width()) + "x" + std::to_string(size.height()) + "x24";
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-br"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        error = QStringLiteral("Xvfb could not be run: %1").arg(QString::fromLocal8Bit(std::strerror(spawned)));
        return nullptr;
    }

    std::unique_ptr<VirtualDisplay> display(new VirtualDisplay);
    display->m_pid = pid;
    display->m_size = size;
    const int number = readDisplayNumber(fds[0], 10000);
    close(fds[0]);
    if (number < 0) {
        error = QStringLiteral("Xvfb did not start a display");
        return nullptr;
    }
    display->m_name = QStringLiteral(":%1").arg(number);

    display->m_conn = std::make_unique<Connection>();
    display->m_conn->xcb = xcb_connect(display->m_name.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(display->m_conn->xcb)) {
        error = QStringLiteral("display %1 cannot be reached").arg(display->m_name);
        return nullptr;
    }
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(display->m_conn->xcb, &xcb_test_id);
    if (!xtest || !xtest->present) {
        error = QStringLiteral("the X server has no test extension to move the pointer with");
        return nullptr;
    }
    display->m_conn->root = xcb_setup_roots_iterator(xcb_get_setup(display->m_conn->xcb)).data->root;
    return display;
}

VirtualDisplay::~VirtualDisplay()
{
    m_conn.reset();
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

void VirtualDisplay::sync() const
{
    free(xcb_get_input_focus_reply(m_conn->xcb, xcb_get_input_focus(m_conn->xcb), nullptr));
}

QImage VirtualDisplay::grab(const QRect& area) const
{
    xcb_get_image_cookie_t cookie = xcb_get_image(
        m_conn->xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, m_conn->root, static_cast<int16_t>(area.x()),
        static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()), static_cast<uint16_t>(area.height()), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(m_conn->xcb, cookie, nullptr);
    if (!reply)
        return {};
    // Depth 24 comes as 32 bits a pixel, blue first: Qt's RGB32 on a little-endian machine.
    const QImage view(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32);
    QImage copy = view.copy();
    free(reply);
    return copy;
}

void VirtualDisplay::movePointer(QPoint to)
{
    xcb_test_fake_input(m_conn->xcb, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_conn->root, static_cast<int16_t>(to.x()),
                        static_cast<int16_t>(to.y()), 0);
    sync();
}

void VirtualDisplay::pressButton()
{
    xcb_test_fake_input(m_conn->xcb, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void VirtualDisplay::releaseButton()
{
    xcb_test_fake_input(m_conn->xcb, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

}  // namespace lectavo::testing
