#pragma once
// The close request of the update's hand-over script: the script sends this
// program SIGTERM (by its process id), and the program closes its windows and
// ends normally instead of being cut off. The signal is turned into a Qt
// signal on the UI thread through a self-pipe; nothing else runs in the
// signal handler.
#include <QObject>

class QSocketNotifier;

namespace platform {

class CloseRequests : public QObject {
    Q_OBJECT
public:
    // Installs the SIGTERM handler on first use (needs a QCoreApplication).
    static CloseRequests& instance();

signals:
    void closeRequested();

private:
    CloseRequests();
    void drain();
    QSocketNotifier* notifier_ = nullptr;
};

// Ends the event loop (and any nested one) at a close request: the program's
// main then closes its windows and connections as at any other end.
void quitOnCloseRequest();

} // namespace platform
