/*
 * Turns a design table into live Qt widgets and supplies helpers that the scaling and the forms
 * share. buildForm walks the controls in table order and makes each widget through create. It then
 * applies the place, font, colours, enabled state, visibility and cursor, and records every widget
 * by name so later rows can name it as their container. Tab pages are recorded as well, under
 * their generated names. Screen placement, font building and click reporting for labels and
 * pictures live here so every window gets them the same way.
 */
#include "design.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace ui {

// This is a linear search in table order. With duplicate names the first row wins, and an unknown
// name gives nullptr.
const ControlDesign* DesignTable::control(const QString& name) const {
    for (const auto& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

// Example: "&Next" gives "Next", "A && B" gives "A & B", and a lone "&" at the end is dropped.
QString labelText(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar ch = caption.at(i);
        if (ch == QLatin1Char('&')) {
            // "&&" shows one ampersand; a single one marks the access key and is not shown.
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                out += ch;
                ++i;
            }
            continue;
        }
        out += ch;
    }
    return out;
}

QFont designFont(const FontDesign& f, double points) {
    QFont font(f.family);
    // The size is clamped to at least half a point because the scaling subtracts a point, and a
    // small size could otherwise fall to zero or below, which QFont does not accept.
    font.setPointSizeF(points > 0.5 ? points : 0.5);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// Pictures, timers, shapes and vertical scroll bars get no design font, and both buildForm and
// ScaleControls skip the font for them.
bool hasFont(Kind k) {
    switch (k) {
    case Kind::Picture:
    case Kind::Timer:
    case Kind::Shape:
    case Kind::VScrollBar:
        return false;
    default:
        return true;
    }
}

// Only timers lack a place, so ScaleControls moves every other kind.
bool hasPlace(Kind k) { return k != Kind::Timer; }

namespace {

// Picks the palette roles each kind of widget paints with: text editors use Text and Base, buttons
// use ButtonText and Button, and everything else uses WindowText and Window. A colour left unset
// keeps the platform's palette.
void setColours(QWidget& w, const ControlDesign& c) {
    QPalette p = w.palette();
    switch (c.kind) {
    case Kind::TextBox:
    case Kind::TextArea:
    case Kind::ListBox:
    case Kind::ComboBox:
        if (c.fore) p.setColor(QPalette::Text, *c.fore);
        if (c.back) p.setColor(QPalette::Base, *c.back);
        break;
    case Kind::Button:
        if (c.fore) p.setColor(QPalette::ButtonText, *c.fore);
        if (c.back) p.setColor(QPalette::Button, *c.back);
        break;
    default:
        if (c.fore) {
            p.setColor(QPalette::WindowText, *c.fore);
            // A check box's or option button's mark keeps the dark text colour on its white box.
            if (c.kind != Kind::CheckBox && c.kind != Kind::Option) p.setColor(QPalette::Text, *c.fore);
        }
        if (c.back) {
            // Check boxes and option buttons fill with the button colour.
            p.setColor(QPalette::Window, *c.back);
            p.setColor(QPalette::Button, *c.back);
            // Without autofill, a plain widget or label does not paint its palette's Window
            // colour.
            w.setAutoFillBackground(true);
        }
        break;
    }
    w.setPalette(p);
}

// Returns a new widget owned by parent; the caller sets the name, geometry and font.
QWidget* create(const ControlDesign& c, QWidget* parent) {
    switch (c.kind) {
    case Kind::Label: {
        auto* l = new Label(parent);
        l->setTextFormat(Qt::PlainText);
        l->setText(labelText(c.caption));
        l->setAlignment(c.align);
        // A label wraps its caption at blanks when it is too narrow for one line.
        l->setWordWrap(!c.autoSize);
        return l;
    }
    case Kind::TextBox: {
        auto* e = new QLineEdit(parent);
        // Text boxes and text areas take the caption raw, so ampersands stay as typed; only labels
        // go through labelText.
        e->setText(c.caption);
        e->setAlignment(c.align);
        return e;
    }
    case Kind::TextArea: {
        auto* e = new QTextEdit(parent);
        e->setAcceptRichText(false);
        e->setPlainText(c.caption);
        return e;
    }
    case Kind::Button:
        return new QPushButton(c.caption, parent);
    case Kind::Picture:
        return new Picture(parent);
    case Kind::CheckBox:
        return new QCheckBox(c.caption, parent);
    case Kind::Option:
        return new QRadioButton(c.caption, parent);
    case Kind::Frame:
    case Kind::Shape: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::NoFrame);
        return f;
    }
    case Kind::Tabs: {
        auto* t = new QTabWidget(parent);
        for (int k = 0; k < c.tabs.size(); ++k) {
            // Each page starts unparented and addTab reparents it into the tab widget. Its name,
            // "<name>_0" and so on, is what buildForm records so later rows can be placed on the
            // page.
            auto* page = new QWidget;
            page->setObjectName(c.name + QLatin1Char('_') + QString::number(k));
            t->addTab(page, c.tabs.at(k));
        }
        return t;
    }
    case Kind::ComboBox:
        return new QComboBox(parent);
    case Kind::VScrollBar:
        return new QScrollBar(Qt::Vertical, parent);
    case Kind::ListBox:
        return new QListWidget(parent);
    case Kind::Timer:
        // This branch is never reached from buildForm, which handles timers before it calls
        // create.
        return nullptr;
    }
    return nullptr;
}

} // namespace

void buildForm(QWidget& form, const DesignTable& design) {
    const WindowDesign& w = design.window;
    form.setObjectName(w.name);
    form.setWindowTitle(w.caption);
    Qt::WindowFlags flags = Qt::Window;
    if (w.borderless) flags |= Qt::FramelessWindowHint;
    // A window not shown in the task bar becomes a tool window.
    if (!w.inTaskBar) flags |= Qt::Tool;
    form.setWindowFlags(flags);
    form.setFont(designFont(w.font));
    if (w.back) {
        QPalette p = form.palette();
        p.setColor(QPalette::Window, *w.back);
        form.setPalette(p);
        form.setAutoFillBackground(true);
    }
    // Only the size is applied here. The position is set when the window loads, by
    // placeAtDesignSize or ResizeForm.
    form.resize(w.geometry.size());

    QHash<QString, QWidget*> containers;
    for (const ControlDesign& c : design.controls) {
        // A parent not yet recorded, because it comes later in the table or does not exist, falls
        // back to the window itself.
        QWidget* parent = c.parent.isEmpty() ? &form : containers.value(c.parent, &form);
        if (c.kind == Kind::Timer) {
            // Timers are owned by the form and found by name later; they are not started here.
            auto* t = new QTimer(&form);
            t->setObjectName(c.name);
            t->setInterval(c.interval);
            continue;
        }
        QWidget* widget = create(c, parent);
        widget->setObjectName(c.name);
        widget->setGeometry(c.geometry);
        if (hasFont(c.kind)) widget->setFont(designFont(c.font));
        setColours(*widget, c);
        widget->setEnabled(c.enabled);
        if (c.pointer) widget->setCursor(Qt::PointingHandCursor);
        if (!c.visible) widget->hide();
        // Every widget is recorded, not only frames, so any named control can serve as a
        // container.
        containers.insert(c.name, widget);
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int k = 0; k < tabs->count(); ++k) containers.insert(tabs->widget(k)->objectName(), tabs->widget(k));
    }
}

QRect placeOnScreen(const WindowDesign& w, QSize windowSize, QSize screen) {
    // Example: a centred 586 x 206 window on a 1366 x 768 screen lands at (390, 281).
    if (w.maximized) return QRect(QPoint(0, 0), screen);
    if (w.centred)
        return QRect(QPoint((screen.width() - windowSize.width()) / 2, (screen.height() - windowSize.height()) / 2),
                     windowSize);
    // A window that is neither maximized nor centred keeps its design top-left, unscaled.
    return QRect(w.geometry.topLeft(), windowSize);
}

// Registers substitutions with QFont, so the design family names resolve to the Liberation
// families when the named fonts are missing.
void installFontSubstitutions() {
    const QString sans = QStringLiteral("Liberation Sans");
    const QString serif = QStringLiteral("Liberation Serif");
    const QString mono = QStringLiteral("Liberation Mono");
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), serif);
    QFont::insertSubstitution(QStringLiteral("Arial"), sans);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), sans);
    QFont::insertSubstitution(QStringLiteral("Tahoma"), sans);
    QFont::insertSubstitution(QStringLiteral("Verdana"), sans);
    QFont::insertSubstitution(QStringLiteral("Courier New"), mono);
    QFont::insertSubstitution(QStringLiteral("Terminal"), mono);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // The click counts only when the left button is released inside the label, so pressing and
    // then dragging off cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// Scaled contents stretch the pixmap to the control's size, so a picture button still fills its
// rectangle after ResizeForm changes it.
Picture::Picture(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void Picture::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

} // namespace ui
