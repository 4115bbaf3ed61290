/*
 * Holds every fixed caption and message of the login screen, the agent login, the enrolment, the
 * maintenance keys and the Windows-settings window as inline constants, so each text is a single
 * object shared by every file that includes the header. The texts are grouped by where they
 * appear: button and field captions first, then the messages of starting and connecting, of the
 * agent login and of the enrolment, then the Windows-settings window and the maintenance keys.
 * Each is built from a literal with QStringLiteral, so nothing is read or translated at run time
 * and a change here changes exactly what the screen shows.
 */
#pragma once
// The captions and messages of the login screen, the agent login, the
// enrolment and the Windows-settings window, exactly as designed.
#include <QString>
namespace startup::texts {

// Captions of the four function-key buttons; the key names in them are part of the text only.
inline const QString enterF2 = QStringLiteral("Enter-F2");
inline const QString updateF4 = QStringLiteral("Update-F4");
inline const QString powerF6 = QStringLiteral("Power -F6");
inline const QString exitF7 = QStringLiteral("Exit-F7");
inline const QString verCaption = QStringLiteral("Ver");
// Text of the wait line, by its wording shown while the connection is made.
inline const QString connecting = QStringLiteral("ConnectingTo Server Please Wait.....");
// Captions of the enrolment fields (PAN, outlet, agent code, password) with their button, then
// those of the login fields and the remaining labels.
inline const QString panNo = QStringLiteral("Pan No:");
inline const QString outletName = QStringLiteral("Outlet Name:");
inline const QString agentCode = QStringLiteral("Agent Code:");
inline const QString password = QStringLiteral("Password:");
inline const QString actTerminal = QStringLiteral("Act Terminal");
inline const QString panId = QStringLiteral("Pan ID:");
inline const QString scanLoginPassword = QStringLiteral("Scan Login Password:");
inline const QString loginButton = QStringLiteral("Login");
inline const QString enterPassword = QStringLiteral("Enter Password");
inline const QString downloaded = QStringLiteral("DownLoaded:");
inline const QString received = QStringLiteral("Received:");

// Messages of starting and connecting, by their wording: the drive check, a second running copy, a
// missing connection, an outdated version and a failed connection.
inline const QString notOnDriveC = QStringLiteral("Please Install operating System On C Drive");
inline const QString alreadyRunning = QStringLiteral("Application Already Running!!!");
inline const QString checkInternet = QStringLiteral("Please Check Internet Connection!!!");
inline const QString updateSoftware = QStringLiteral("Please Update Your Software Version!!!");
inline const QString connectionError = QStringLiteral("Connection Error");

// Refusals of the agent login, followed by two texts that are not refusals.
inline const QString connectInternet = QStringLiteral("Pls Connect To Internet");
inline const QString openLockMode = QStringLiteral("Kestrel Can't Run In Open Lock Mode!!!");
inline const QString clientNotFound = QStringLiteral("Client Not Found On Server!!!");
inline const QString creditLimit = QStringLiteral("Credit Limit Exceed,Contact Kestrel Office!!!");
inline const QString terminalBlocked = QStringLiteral("Terminal Blocked,Contact Kestrel Office!!!");
inline const QString invalidPassword = QStringLiteral("Invalid Password!!!");
inline const QString marketNotOpen = QStringLiteral("Market Not Open Please Wait!!!,Login After 9:50 AM");
inline const QString noSalePlatform = QStringLiteral("No Default Sale platform Found!!!");
inline const QString noSaleScreen = QStringLiteral("No Sale Screen Enabled!!!");
inline const QString againClickOnLogin = QStringLiteral("Again Click On Login....");
inline const QString retailor = QStringLiteral("Retailor");

// Enrolment messages: four empty-field checks, three refusals, a thank-you and the brand name.
inline const QString panNull = QStringLiteral("Pan No. Can Not be Null!!!");
inline const QString outletNull = QStringLiteral("Outlet Name Can Not be Null!!!");
inline const QString idNull = QStringLiteral("ID Can Not be Null!!!");
inline const QString passwordNull = QStringLiteral("Password Can Not be Null!!!");
inline const QString notValidId = QStringLiteral("Not A valid ID On The Server!!!");
inline const QString panInvalid = QStringLiteral("Pan No. is Invalid!!!, Contact Kestrel Office!!!");
inline const QString enrolPasswordInvalid = QStringLiteral("Invalid Password!!!, Contact Kestrel Office!!!");
inline const QString thankYou = QStringLiteral("Thank You,For Information!!!");
inline const QString brandName = QStringLiteral("Kestrel");

// Captions of the Windows-settings window in regmain.cpp: its heading, ALL, the ten box captions,
// the three buttons, then the two confirmations and their title.
inline const QString windowSetting = QStringLiteral("WINDOW SETTING");
inline const QString all = QStringLiteral("ALL");
inline const QString regedit = QStringLiteral("Regedit");
inline const QString groupEdit = QStringLiteral("GroupEdit");
inline const QString noDrive = QStringLiteral("No Drive");
inline const QString noViewDrive = QStringLiteral("NoView Drive");
inline const QString systemRestore = QStringLiteral("System Restore");
inline const QString search = QStringLiteral("Search");
inline const QString usbAutorun = QStringLiteral("Usb Autorun");
inline const QString run = QStringLiteral("Run");
inline const QString taskmanager = QStringLiteral("Taskmanager");
inline const QString noCopyToUsb = QStringLiteral("No Copy To Usb");
inline const QString updateButton = QStringLiteral("UPDATE");
inline const QString refreshButton = QStringLiteral("REFRESH");
inline const QString exitButton = QStringLiteral("EXIT");
inline const QString windowSettingUpdated = QStringLiteral("Window Setting Updated");
inline const QString windowRefreshed = QStringLiteral("Window Refreshed");
inline const QString kestrelInformation = QStringLiteral("Kestrel Information");

// Texts of the maintenance keys in maintenance.cpp: the restore's confirmation, the setting
// clear's question, prompt, refusal, alert title and success, and the Windows-settings refusal.
inline const QString repairDone = QStringLiteral("Repair Done Successfully");
inline const QString clearSettingQuestion = QStringLiteral("Are You Sure To Clear Seeting");
inline const QString settingClearPrompt = QStringLiteral("Enter Setting Clear Password!!!");
inline const QString settingClearRefused = QStringLiteral("Invalid Password,Try Again!!!");
inline const QString kestrelAlert = QStringLiteral("Kestrel Alert");
inline const QString settingCleared = QStringLiteral("Setting Cleared Successfully,Restart Game!!!");
inline const QString windowSettingRefused = QStringLiteral("Invalid Password Try Again!!!");

} // namespace startup::texts
