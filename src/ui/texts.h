/*
 * Holds the fixed captions and messages of the notice windows and the connection-lost screen as
 * shared string constants. The blanks and dots inside them are part of the text and are shown as
 * written.
 */
#pragma once
// The captions and messages of the notice windows and the connection-lost
// screen, exactly as designed.
#include <QString>

namespace ui::texts {

inline const QString kestrel = QStringLiteral("Kestrel");

// frmprocess
inline const QString printing = QStringLiteral("printing....");
inline const QString slipSeparator = QStringLiteral(" / ");

// msglid
inline const QString contactAdministrator = QStringLiteral("Contact System Administrator");
inline const QString closeX = QStringLiteral("Close(X)");
inline const QString warning = QStringLiteral("Warning: ");
// The leading and trailing blanks belong to the message.
inline const QString againClickOnClose = QStringLiteral("  Again Click On Close!!! ");
inline const QString unknownError = QStringLiteral("Unknown Error!!!");

// bidclose
inline const QString saleClosed = QStringLiteral("Sale Closed...Wait For Sold Price ");

// priceupdate
inline const QString priceUpdating = QStringLiteral("Price Updating please Wait.....");

// conlost
inline const QString reconnect = QStringLiteral("Reconnect");
inline const QString exit = QStringLiteral("Exit");
inline const QString tryingToConnect = QStringLiteral("Trying To Connect...");
inline const QString checkInternetConnection = QStringLiteral("Check Internet Connection!!!");

} // namespace ui::texts
