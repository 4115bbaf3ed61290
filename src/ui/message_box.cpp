/*
 * Implements the platform message service with modal Qt dialogs. show builds a QMessageBox with
 * the mapped icon and the chosen set of buttons, runs it, and converts the pressed standard button
 * back to a platform answer. input builds a small dialog with a prompt, an edit line and Ok and
 * Cancel buttons. Both fall back to the program title when the given title is empty, and both show
 * their texts as plain text, so text that looks like markup appears literally.
 */
#include "message_box.h"

#include "platform/settings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace ui {

namespace {
// An empty title falls back to the program title.
QString titleOrProgram(const QString& title) {
    return title.isEmpty() ? QString::fromLatin1(platform::programTitle()) : title;
}

QMessageBox::Icon iconOf(platform::MsgIcon icon) {
    switch (icon) {
    case platform::MsgIcon::Information:
        return QMessageBox::Information;
    case platform::MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case platform::MsgIcon::Critical:
        return QMessageBox::Critical;
    case platform::MsgIcon::Question:
        return QMessageBox::Question;
    case platform::MsgIcon::None:
        break;
    }
    // None, and any value outside the switch, gives no icon.
    return QMessageBox::NoIcon;
}
} // namespace

platform::MsgAnswer QtMessageService::show(const QString& title, const QString& text, platform::MsgIcon icon,
                                           platform::MsgButtons buttons) {
    using B = QMessageBox::StandardButton;
    QMessageBox box;
    box.setWindowTitle(titleOrProgram(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(iconOf(icon));
    // Application modal: every other window of the program is blocked until the box is answered.
    box.setWindowModality(Qt::ApplicationModal);
    switch (buttons) {
    case platform::MsgButtons::Ok:
        box.setStandardButtons(B::Ok);
        break;
    case platform::MsgButtons::OkCancel:
        box.setStandardButtons(B::Ok | B::Cancel);
        break;
    case platform::MsgButtons::YesNo:
        box.setStandardButtons(B::Yes | B::No);
        break;
    case platform::MsgButtons::YesNoCancel:
        box.setStandardButtons(B::Yes | B::No | B::Cancel);
        break;
    case platform::MsgButtons::RetryCancel:
        box.setStandardButtons(B::Retry | B::Cancel);
        break;
    }
    // exec blocks in its own event loop until the box closes. Yes, No, Cancel and Retry map
    // straight to their answers; any other result falls through to the rules below.
    switch (box.exec()) {
    case B::Yes:
        return platform::MsgAnswer::Yes;
    case B::No:
        return platform::MsgAnswer::No;
    case B::Cancel:
        return platform::MsgAnswer::Cancel;
    case B::Retry:
        return platform::MsgAnswer::Retry;
    default:
        break;
    }
    // Closing a box that has a Cancel button answers Cancel, as Escape does.
    if (buttons == platform::MsgButtons::Ok) return platform::MsgAnswer::Ok;
    // Any result not mapped above makes a Yes/No box answer No.
    return buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::No : platform::MsgAnswer::Cancel;
}

std::optional<QString> QtMessageService::input(const QString& title, const QString& prompt, const QString& initial,
                                               bool secret) {
    QDialog dialog;
    dialog.setWindowTitle(titleOrProgram(title));
    dialog.setWindowModality(Qt::ApplicationModal);
    // The layout and widgets are children of dialog and are destroyed with it when the function
    // returns.
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setText(prompt);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(initial, &dialog);
    if (secret) edit->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // Cancel, Escape or closing the window gives no value. Accepting an empty line gives an empty
    // string, which the caller can tell apart from no value.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return edit->text();
}

} // namespace ui
