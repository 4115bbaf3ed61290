#pragma once
// Values that outlive the windows: written by one screen, read by others.
#include <QString>

namespace state {

// Written at login, read everywhere.
struct LoginValues {
    QString clientid;
    QString panid;
    QString stockistid;
    QString stockist;
    double amount = 0;      // dealer balance
    double claim_limit = 0; // order balance
    QString sale_5gm;       // "y" when the 5-gram board may sell
    QString sale_10gm;      // "y" when the 10-gram board may sell
    QString bopt;           // claims allowed
    QString news;
};

LoginValues& login();

} // namespace state
