#pragma once
// The login screen: the terminal's home. Its load locks the shell and takes
// the single-instance lock; "Enter-F2" connects through the directory to the
// operational database and shows the enrolment fields, the update offer or
// the login fields; the login card's scan logs the agent in.
#include "ui/registry.h"

#include "logic/card_reader.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kestrel {
class Failure;
}
namespace platform {
class SoftwareUpdate;
}

namespace startup {

ui::DesignTable loginDesign();

// How the program ends (tests record it instead).
using ProgramEnd = std::function<void(int code)>;
void setProgramEnd(ProgramEnd end);
void endProgram(int code);

class Login : public ui::Form {
    Q_OBJECT
public:
    Login();
    ~Login() override;

    QLabel* ver() const;
    QLabel* lblwait() const;
    QLineEdit* txtpan() const;
    QLineEdit* outlet() const;
    QLineEdit* tid() const;
    QLineEdit* tpass() const;
    QPushButton* ok() const;
    QLineEdit* LOGINID() const;
    QLineEdit* PASS() const;
    QPushButton* btnlogin() const;
    QLineEdit* winset() const;
    QProgressBar* ProgressBar1() const;
    QWidget* item(const QString& name) const;

    // Connecting ("Enter-F2").
    void play_Click();
    // The agent login (the "Login" button, and a full login-card scan).
    void btnlogin_Click();
    // The enrolment ("Act Terminal").
    void ok_Click();
    // The exit ("Exit-F7"), the power-off ("Power -F6").
    void exita_Click();
    void shutdown_Click();
    // The update ("Update-F4"): does nothing unless the update is offered.
    void updatev_Click();
    // The clearing of the terminal's settings (F9, after its question).
    void settingclear();
    // Hides the login fields (the settings were cleared).
    void hideLoginFields();
    // The key map of the window (every key comes here first).
    void Form_KeyDown(int key);
    // A key of the Windows-settings password box (Enter checks the password).
    void winset_KeyDown(int key);
    // One key of the login-card scan.
    void PASS_KeyPress(QChar key);

    const QString& server_host() const { return server_host_; }
    const QString& update_method() const { return update_method_; }
    bool updateOffered() const { return update_offered_; }
    // The update in progress (the download, its check and the hand-over).
    platform::SoftwareUpdate& softwareUpdate() const { return *update_; }

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showOnly(const QStringList& show, const QStringList& hide);
    void agentLogin();
    void loginFailed(const kestrel::Failure& f);

    QString server_host_;
    QString update_method_;
    bool update_offered_ = false;
    bool released_ = false;
    calculation::CardReaderInput scan_;
    platform::SoftwareUpdate* update_ = nullptr;
};

// The login window, loaded on first use.
Login& login();
// Registers the login window's factory under "login".
void registerLogin();

} // namespace startup
