#pragma once
// The statements and calls the terminal's screens make on the central server
// and the local file, in one place: the windows ask for rows and actions here
// and never hold SQL of their own. Every value is a bound parameter.
#include "connection.h"

namespace terminal_data {

// Directory database: the operational database's connection row (db_con).
data::Recordset dbCon();

// Local file.
data::Recordset settingPanid();                 // setting.panid
data::Recordset settingTerminalId();            // setting.idprefix, id
void replaceSetting(const QVariantList& scrambledValues); // brand_name, panid, idprefix, id, outlet_name
void clearSetting();
void setMainBalance(const QString& amountText);
// The newest declared result of today for a product and weight.
data::Recordset lastResult(const QDate& today, const QString& gameType, int weight);

// Operational database.
data::Recordset serverVersion();                // ver: vers, umethod
data::Recordset clientForLogin(const QString& panid);
data::Recordset clientForEnrolment(const QString& clientid);
data::Recordset clientBalance(const QString& clientid);
void setLastLogin(const QString& when, const QString& panid);
data::Recordset saleAllowed(const QString& clientid);
data::Recordset news();
void loginOnOff(const QString& loginId, const QString& type); // TER_ON_OFF_ID
data::Recordset maintenancePasswords();         // EPASSWORD: epass, epass1
data::Recordset openPrices(const QString& serverDate);
void writeLogout(const QString& when, const QString& panid);

} // namespace terminal_data
