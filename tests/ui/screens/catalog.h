#pragma once
// The windows the screen renderer draws. Each area lists its own in a
// screens_<area>.cpp added to kestrel_screens:
//   KESTREL_SCREEN(legal, "legal") { return &startup::legal(); }
// The body builds the window through its accessor (so it loads and scales
// as in the program) and may put it into the state worth looking at.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace screens {

struct Entry {
    QString name;
    std::function<QWidget*()> make;
};

inline std::vector<Entry>& catalog() {
    static std::vector<Entry> entries;
    return entries;
}

struct Register {
    Register(const char* name, std::function<QWidget*()> make) {
        catalog().push_back({QString::fromLatin1(name), std::move(make)});
    }
};

} // namespace screens

#define KESTREL_SCREEN(id, name)                                                                                    \
    static QWidget* screen_##id();                                                                                  \
    static const screens::Register register_##id(name, &screen_##id);                                              \
    static QWidget* screen_##id()
