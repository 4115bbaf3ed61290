#pragma once
// Every message box, question and input box of the program goes through
// this service. Texts are always shown as plain text.
#include <QString>
#include <memory>
#include <optional>

namespace platform {

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a modal box; an empty title shows the program's title.
    virtual MsgAnswer show(const QString& title, const QString& text, MsgIcon icon = MsgIcon::None,
                           MsgButtons buttons = MsgButtons::Ok) = 0;
    // An input box: the typed text, or nothing when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& prompt,
                                         const QString& initial = {}, bool secret = false) = 0;

    void information(const QString& text, const QString& title = QStringLiteral("Kestrel")) {
        show(title, text, MsgIcon::Information);
    }
    void critical(const QString& text, const QString& title = QStringLiteral("Kestrel")) {
        show(title, text, MsgIcon::Critical);
    }
};

MessageService& messages();
void installMessages(std::shared_ptr<MessageService> m);

} // namespace platform
