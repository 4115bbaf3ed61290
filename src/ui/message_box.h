#pragma once
// The program's message boxes and input box: modal Qt dialogs that always
// show their texts as plain text.
#include "platform/messages.h"

namespace ui {

class QtMessageService : public platform::MessageService {
public:
    platform::MsgAnswer show(const QString& title, const QString& text, platform::MsgIcon icon,
                             platform::MsgButtons buttons) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial,
                                 bool secret) override;
};

} // namespace ui
