/*
 * Carries out the maintenance actions of the login window. The clear and Windows-settings actions
 * first run the login's connect step, make sure the operational connection is open, then read both
 * stored passwords from the server and compare the typed one; any kestrel::Failure on the way
 * becomes an information message and ends the action. The login window is watched with
 * ui::StillOpen, and steps after play_Click or a modal box check it.
 */
#include "maintenance.h"

#include "login.h"
#include "login_texts.h"
#include "regmain.h"

#include "data/terminal_data.h"
#include "data/dataconnection.h"
#include "platform/failure.h"
#include "platform/messages.h"

#include <QLineEdit>

namespace startup::maintenance {

using kestrel::Failure;
using platform::MsgIcon;

namespace {

const QString kTitle = QStringLiteral("Kestrel");

void info(const QString& text, const QString& title = kTitle) {
    platform::messages().show(title, text, MsgIcon::Information);
}

// Opens the operational connection when it is closed. False when it cannot
// be opened: the connection has shown its own message and the action ends.
bool serverReady() {
    // A State() of 1 counts as open; any other state triggers one open attempt.
    if (dataconnection::serverConnection().State() == 1) return true;
    try {
        dataconnection::OpenServerConnection();
        return true;
    } catch (const Failure&) {
        return false;
    }
}

// Reads only the first row; an empty recordset or a null value gives nothing, while a present
// empty value gives an empty text.
std::optional<QString> optionalText(const data::Recordset& rs, const char* column) {
    if (rs.empty()) return std::nullopt;
    const data::Value& v = rs.value(0, QString::fromLatin1(column));
    if (v.isNull()) return std::nullopt;
    return v.textOrEmpty();
}

} // namespace

bool passwordMatches(const QString& typed, const std::optional<QString>& stored) {
    // For example a stored " abc " trims to "abc" and matches a typed "abc" but not " abc"; a
    // present but empty stored value never matches, since the typed one must be non-empty.
    if (typed.isEmpty() || !stored) return false;
    return typed == stored->trimmed();
}

StoredPasswords readStoredPasswords() {
    const data::Recordset rs = terminal_data::maintenancePasswords();
    return {optionalText(rs, "epass"), optionalText(rs, "epass1")};
}

void repair() {
    try {
        dataconnection::releaseLocalConnection();
        dataconnection::RestoreLocalDatabase();
        info(texts::repairDone);
    } catch (const Failure& f) {
        // Nothing was replaced; the next use opens the live file as it is.
        info(f.description());
    }
}

void askAndClearSettings(Login& login) {
    const auto answer = platform::messages().show(kTitle, texts::clearSettingQuestion, MsgIcon::None,
                                                  platform::MsgButtons::YesNo);
    if (answer != platform::MsgAnswer::Yes) return;
    settingClear(login);
}

void settingClear(Login& login) {
    ui::StillOpen alive(&login);
    login.play_Click();
    if (!alive) return;
    if (!serverReady()) return;
    const std::optional<QString> typed = platform::messages().input(kTitle, texts::settingClearPrompt, {}, true);
    // A cancelled or empty entry ends quietly, with no message.
    if (!typed || typed->isEmpty()) return;
    if (!alive) return;
    try {
        if (!passwordMatches(*typed, readStoredPasswords().settingClear)) {
            info(texts::settingClearRefused, texts::kestrelAlert);
            return;
        }
        // State 0 is taken as closed; the local database is opened before its setting row is
        // deleted.
        if (dataconnection::localConnection().State() == 0) dataconnection::OpenLocalConnection();
        terminal_data::clearSetting();
        info(texts::settingCleared);
        // Checked again because the message box above waits for the user.
        if (alive) login.hideLoginFields();
    } catch (const Failure& f) {
        info(f.description());
    }
}

void showWindowSettingsBox(Login& login) {
    login.winset()->show();
    login.winset()->setFocus();
}

void windowSettingsEnter(Login& login) {
    ui::StillOpen alive(&login);
    login.play_Click();
    if (!alive) return;
    if (!serverReady()) return;
    try {
        QLineEdit* box = login.winset();
        if (!passwordMatches(box->text(), readStoredPasswords().windowSettings)) {
            info(texts::windowSettingRefused);
            return;
        }
        regmain().showWindow();
        // The box is emptied and hidden only after the window opens; on a refusal its text stays.
        box->clear();
        box->hide();
    } catch (const Failure& f) {
        info(f.description());
    }
}

bool passwordBoxKeyPasses(QChar c) {
    const ushort u = c.unicode();
    // 8 and 9 are Backspace and Tab; besides them only ASCII letters and digits pass, so '-' or an
    // accented letter is refused.
    return u == 8 || u == 9 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

} // namespace startup::maintenance
