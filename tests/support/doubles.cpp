/*
 * Test doubles for the program clock and the message service. Each Scoped type installs its double
 * when constructed and puts a default back when destroyed, so the double lasts exactly as long as
 * the scoped object. The recorder logs every show and input call and takes its answers from the
 * front of queues the test fills.
 */
#include "doubles.h"

namespace testing {

ScopedFakeClock::ScopedFakeClock(QDateTime start) : source_(std::make_shared<FakeTimeSource>(std::move(start))) {
    platform::clock().setSource(source_);
    // The offset is cleared after the source is swapped in, so an offset left by an earlier test
    // cannot shift the fake time.
    platform::clock().resetOffset();
}

ScopedFakeClock::~ScopedFakeClock() {
    platform::clock().setSource(std::make_shared<platform::SystemTimeSource>());
    platform::clock().resetOffset();
}

platform::MsgAnswer RecordingMessages::show(const QString& title, const QString& text, platform::MsgIcon icon,
                                            platform::MsgButtons buttons) {
    shown.append({title, text, icon, buttons});
    if (!answers.empty()) {
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no scripted answer, the affirmative choice of the button set is returned: Yes for YesNo
    // and YesNoCancel, Retry for RetryCancel, Ok for anything else.
    switch (buttons) {
    case platform::MsgButtons::YesNo:
    case platform::MsgButtons::YesNoCancel: return platform::MsgAnswer::Yes;
    case platform::MsgButtons::RetryCancel: return platform::MsgAnswer::Retry;
    default: return platform::MsgAnswer::Ok;
    }
}

std::optional<QString> RecordingMessages::input(const QString& title, const QString& prompt, const QString&,
                                                bool) {
    // An input prompt is logged as an OkCancel message with no icon; an empty inputs queue answers
    // nullopt, as a cancelled prompt would.
    shown.append({title, prompt, platform::MsgIcon::None, platform::MsgButtons::OkCancel});
    if (inputs.empty()) return std::nullopt;
    auto v = inputs.front();
    inputs.pop_front();
    return v;
}

QStringList RecordingMessages::texts() const {
    QStringList out;
    for (const auto& s : shown) out << s.text;
    return out;
}

ScopedMessages::ScopedMessages() : rec_(std::make_shared<RecordingMessages>()) { platform::installMessages(rec_); }
ScopedMessages::~ScopedMessages() { platform::installMessages(nullptr); }

} // namespace testing
