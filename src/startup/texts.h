/*
 * Holds the captions of the start-up screens as shared string constants, with one definition of
 * each across the program through inline variables. A caption that goes to a label keeps the
 * design's ampersand rule, so the "&&" in rulesTitle shows as a single ampersand. legalTabs gives
 * six tab captions in their display order.
 */
#pragma once
// The captions of the start-up screens, exactly as designed.
#include <QString>
#include <QStringList>

namespace startup::texts {

inline const QString legalDocument = QStringLiteral("Legal Document ");
inline const QStringList legalTabs = {QStringLiteral("ROC"), QStringLiteral("TRADE LICENCE"), QStringLiteral("PTAX"),
                                      QStringLiteral("BIS"), QStringLiteral("GST"), QStringLiteral("UDAYAM ADHAR")};
inline const QString next = QStringLiteral("Next");
inline const QString moreDetails =
    QStringLiteral("For More Details and Document Visit To Company Registred Websites:");
inline const QString webScheme = QStringLiteral("http://");

inline const QString rulesTitle = QStringLiteral("Rules && Regularations");
inline const QString hindi = QStringLiteral("HINDI");
inline const QString bengali = QStringLiteral("BENGALI");
inline const QString english = QStringLiteral("ENGLISH");
inline const QString agree = QStringLiteral("I am 18 Years old and I agree above Terms and Conditions");

} // namespace startup::texts
