/*
 * Fixed booking-board captions held as QString constants; being inline variables, each has a
 * single instance shared by every file that includes this header.
 */
#pragma once
// Captions of the booking boards, exactly as designed.
#include <QString>

namespace boards::texts {

inline const QString rs = QStringLiteral("Rs.");
inline const QString price = QStringLiteral("Price");
inline const QString quantity = QStringLiteral("Quantity");
inline const QString gst = QStringLiteral("+GST");
inline const QString product = QStringLiteral("PRODUCT");
// silver and gameType hold the same text but are separate constants, so changing one leaves the
// other as it is.
inline const QString silver = QStringLiteral("SILVER");
inline const QString coinPriceOpenMarket = QStringLiteral("COIN PRICE (open Market)");
inline const QString coinPriceBargain = QStringLiteral("COIN PRICE (Bargain)");
inline const QString qty = QStringLiteral("Qty.");
inline const QString lastSoldDetails = QStringLiteral("Last Sold Details:-");
inline const QString fsNo = QStringLiteral("FS No:-");
inline const QString soldPriceRs = QStringLiteral("Sold Price Rs:-");
inline const QString totalBooking = QStringLiteral("Total Booking:-");
inline const QString time = QStringLiteral("TIME:");
inline const QString bargainHere = QStringLiteral("Bargain here for Coin Price");
inline const QString buyCoin = QStringLiteral("BUY COIN");
inline const QString flashSale = QStringLiteral("Flash Sale");
inline const QString bookAtDiscount = QStringLiteral("Book Coin at Discounted Price..");
inline const QString weight10 = QStringLiteral("Weight:- 10Gm.");
inline const QString weight5 = QStringLiteral("Weight:- 5Gm.");
inline const QString unknown = QStringLiteral("??");
// These three are fixed texts shaped like a time of day and a two-digit number; they are not read
// from any clock or counter.
inline const QString lastResultBefore = QStringLiteral("8:50:00 AM");
inline const QString drawTimeBefore = QStringLiteral("00:00:00 PM");
inline const QString drawNoBefore = QStringLiteral("00");
inline const QString gameType = QStringLiteral("SILVER");

} // namespace boards::texts
