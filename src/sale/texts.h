/*
 * Fixed captions and messages for the sale screen, each held as an inline QString constant so that
 * every file including this header shares one object. Nothing here is computed; code refers to
 * each text by its name.
 */
#pragma once
// Captions and messages of the sale screen, exactly as designed.
#include <QString>

namespace sale::texts {

inline const QString kestrel = QStringLiteral("Kestrel");
inline const QString kestrelAlert = QStringLiteral("Kestrel Alert");
inline const QString doYouWantToExit = QStringLiteral("Do You Want To Exit?");
inline const QString networkError = QStringLiteral("Your Network Error or Printer");

// The part after the hyphen names a key. The three function keys named here, F1, F2 and F12, are
// the ones given codes in sale::keys.
inline const QString offer = QStringLiteral("OFFER-F12");
inline const QString gm5 = QStringLiteral("F1-5Gms.");
inline const QString gm10 = QStringLiteral("F2-10Gms.");
inline const QString undo = QStringLiteral("Undo-U");
inline const QString sold = QStringLiteral("Sold-J");
inline const QString card = QStringLiteral("Card-K");
inline const QString redeem = QStringLiteral("Redeem-R");
inline const QString ledger = QStringLiteral("Ledger-L");
// The leading space belongs to the designed caption, so trimming it would change the button text.
inline const QString cancel = QStringLiteral(" Cancel-X");
inline const QString report = QStringLiteral("Report-S");
inline const QString cardLed = QStringLiteral("Card Led-Y");
inline const QString orderInfo = QStringLiteral("Order Info-W");
inline const QString billView = QStringLiteral("Bill View");
inline const QString more = QStringLiteral("More...M");

inline const QString bc = QStringLiteral("BC");
inline const QString sc = QStringLiteral("SC");
inline const QString print = QStringLiteral("Print");
inline const QString orderCoin = QStringLiteral("Order Coin");
inline const QString purchase = QStringLiteral("Purchase");
inline const QString dealerBal = QStringLiteral("Dealer Bal.:");
inline const QString orderBal = QStringLiteral("Order Bal.:");
inline const QString balanceTip = QStringLiteral("Click Me To Balance Update");
inline const QString online = QStringLiteral("Online");
inline const QString date = QStringLiteral("Date:");
inline const QString scanSlip = QStringLiteral("Slip:");

// Opening prices when the server has no price row for today.
inline const QString defaultOpenPrice10 = QStringLiteral("1600");
// These are used only when the server has no price row for today. The 5-gram default, 800, is half
// the 10-gram default of 1600.
inline const QString defaultOpenPrice5 = QStringLiteral("800");

// The firm's heading when the deployment names none.
inline const QString firmNameFallback = QStringLiteral("KESTREL COIN TRADERS");
// The subheading is used as written and has no fallback of its own.
inline const QString firmSubheading = QStringLiteral("SILVER COIN FLASH SALE");

} // namespace sale::texts
