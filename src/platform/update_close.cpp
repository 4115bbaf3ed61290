/*
 * Turns SIGTERM into the Qt signal closeRequested on the thread that first calls instance(). The
 * handler only writes one byte to a non-blocking socket pair and restores errno. A QSocketNotifier
 * on the other end wakes drain, which empties the socket and emits once per wakeup. Several quick
 * signals may therefore merge into one request.
 */
#include "update_close.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

int pipeEnds[2] = {-1, -1};

extern "C" void onTerminate(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

CloseRequests::CloseRequests() {
    // If the socket pair cannot be made, no handler is installed and SIGTERM keeps its default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseRequests::drain);
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

CloseRequests& CloseRequests::instance() {
    static CloseRequests* requests = new CloseRequests(); // lives for the run
    return *requests;
}

void CloseRequests::drain() {
    char buffer[64];
    while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
    }
    emit closeRequested();
}

void quitOnCloseRequest() {
    static bool connected = false;
    if (connected) return;
    connected = true;
    QObject::connect(&CloseRequests::instance(), &CloseRequests::closeRequested, QCoreApplication::instance(),
                     [] { QCoreApplication::quit(); });
}

} // namespace platform
