#pragma once
// The program's own pictures, drawn when first needed: the loading and busy
// pictures, the message window's background and OK button, the
// connection-lost screen's background and buttons, the logo, and the stand-in
// for a document picture that the installation does not supply.
#include <QPixmap>
#include <QString>

namespace ui::pictures {

QPixmap loading();         // 403 x 102
QPixmap busy();            // 410 x 88
QPixmap messageBack();     // 590 x 294
QPixmap okButton();        // 120 x 48
QPixmap conlostBack();     // 586 x 206
QPixmap roundButton(const QColor& colour); // 200 x 56
QPixmap logo();            // 240 x 60: the heading picture
// The document picture of a legal tab: the file the installation supplies
// (doc/legal_<k>.jpg under the program folder), else a plain page naming it.
QPixmap legalDocument(int tab, const QString& caption);

} // namespace ui::pictures
