#pragma once
// The declarative design of a window: every control with its kind, its place
// in the 1024 x 768 design (pixels, relative to its container), caption, font
// and colours. The form builder creates the widgets from it, and the scaling
// walks it, so a window's layout lives in one table.
#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

namespace ui {

enum class Kind {
    Label,       // ui::Label: a caption, clickable
    TextBox,     // QLineEdit
    TextArea,    // QTextEdit, multi-line, plain text
    Button,      // QPushButton
    Picture,     // ui::Picture: a stretched picture, clickable
    CheckBox,    // QCheckBox
    Option,      // QRadioButton
    Frame,       // QFrame: a container
    Tabs,        // QTabWidget; its pages are containers named "<name>_<k>"
    ComboBox,    // QComboBox: its height follows its font
    VScrollBar,  // QScrollBar, vertical
    ListBox,     // QListWidget
    Timer,       // QTimer: no place and no font
    Shape,       // QFrame without a font
};

struct FontDesign {
    QString family = QStringLiteral("MS Sans Serif");
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct ControlDesign {
    QString name;
    Kind kind = Kind::Label;
    QRect geometry;               // design pixels, in the container's coordinates
    QString caption;              // as designed (labels show "&&" as "&")
    FontDesign font;
    std::optional<QColor> fore;
    std::optional<QColor> back;   // none: transparent / the platform's own
    QString parent;               // the container's name; empty: the window
    QStringList tabs;             // tab captions (Tabs)
    int interval = 0;             // Timer, milliseconds
    bool visible = true;
    bool enabled = true;
    bool pointer = false;         // shows the pointing hand over it
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter; // labels and text boxes
    bool autoSize = false;        // a label that sizes itself to its text (no wrapping)
};

struct WindowDesign {
    QString name;                 // the registry name ("frmprocess")
    QRect geometry;               // design pixels on the 1024 x 768 screen
    QString caption;
    std::optional<QColor> back;
    bool maximized = false;
    bool centred = true;
    bool borderless = true;
    bool inTaskBar = false;
    FontDesign font;              // the window's own font (its controls' default)
};

struct DesignTable {
    WindowDesign window;
    std::vector<ControlDesign> controls;

    const ControlDesign* control(const QString& name) const;
};

// The design caption as a label shows it: "&&" is one "&".
QString labelText(const QString& caption);
// The font at the given size in points.
QFont designFont(const FontDesign& f, double points);
inline QFont designFont(const FontDesign& f) { return designFont(f, f.points); }
// Whether a control of the kind has a font, a place of its own.
bool hasFont(Kind k);
bool hasPlace(Kind k);

// Creates every control of the table as a child of the form (in table order,
// containers before their contents), with its design place, caption, font
// and colours, and applies the window's own flags and design size.
void buildForm(QWidget& form, const DesignTable& design);
// The window's design rectangle on a screen of the given size: centred windows
// in the middle, maximized ones over the whole screen.
QRect placeOnScreen(const WindowDesign& w, QSize windowSize, QSize screen);

// The design fonts map to the metric-compatible Liberation fonts.
void installFontSubstitutions();

// A label that reports clicks.
class Label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A picture stretched over its control that reports clicks (picture buttons).
class Picture : public QLabel {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr);
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

} // namespace ui
