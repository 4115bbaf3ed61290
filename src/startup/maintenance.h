#pragma once
// The maintenance keys of the login window, for whoever services the
// terminal: F5 restores the local database from its backup, F9 clears the
// terminal's identity after the setting-clear password, F10 asks for the
// Windows-settings password and opens the Windows-settings window. Both
// passwords live on the server (EPASSWORD) and are read afresh at every check.
#include <QChar>
#include <QString>
#include <optional>

namespace startup {

class Login;

namespace maintenance {

// A typed password against a stored one: the stored value is trimmed, the
// typed one is taken as typed; an empty typed password or a missing stored
// value matches nothing.
bool passwordMatches(const QString& typed, const std::optional<QString>& stored);

// The two stored passwords of the first EPASSWORD row (nothing when the row
// or the value is missing). Fails (kestrel::Failure) when the server cannot answer.
struct StoredPasswords {
    std::optional<QString> settingClear;   // epass
    std::optional<QString> windowSettings; // epass1
};
StoredPasswords readStoredPasswords();

// F5: closes the local connection and restores the backup.
void repair();
// F9: asks first, then clears the settings.
void askAndClearSettings(Login& login);
// The clearing itself: connects, asks for the password, deletes the local
// setting row and hides the login fields.
void settingClear(Login& login);
// F10: shows the Windows-settings password box.
void showWindowSettingsBox(Login& login);
// Enter in that box: connects, checks the password and opens the window.
void windowSettingsEnter(Login& login);

// The key rule of the password box: Backspace, Tab, letters and digits pass.
bool passwordBoxKeyPasses(QChar c);

} // namespace maintenance
} // namespace startup
