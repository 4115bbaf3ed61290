/*
 * Holds the process-wide message service. It starts as a standard-error writer and goes back to
 * one when null is installed.
 */
#include "messages.h"

#include <cstdio>

namespace platform {

namespace {
// Until the windows install their service, messages go to standard error.
class StderrMessages : public MessageService {
public:
    // Nothing waits for a person: the box becomes one printed line, and the answer is No for the
    // yes/no kinds and Ok for every other kind, even OkCancel and RetryCancel.
    MsgAnswer show(const QString& title, const QString& text, MsgIcon, MsgButtons buttons) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(text));
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::No
                                                                                    : MsgAnswer::Ok;
    }
    // An input box always answers as cancelled.
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
};

std::shared_ptr<MessageService>& current() {
    static std::shared_ptr<MessageService> m = std::make_shared<StderrMessages>();
    return m;
}
} // namespace

MessageService& messages() { return *current(); }
void installMessages(std::shared_ptr<MessageService> m) {
    current() = m ? std::move(m) : std::make_shared<StderrMessages>();
}

} // namespace platform
