#pragma once
// The size of the screen the windows are laid out on, in pixels.
#include <QSize>
#include <memory>

namespace platform {

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QSize size() const = 0;
};

// The primary screen's full size (a 1024 x 768 design size when the
// program runs without a screen).
class PrimaryScreenInfo : public ScreenInfo {
public:
    QSize size() const override;
};

// A screen of a fixed size (tests, the screen renderer).
class FixedScreenInfo : public ScreenInfo {
public:
    explicit FixedScreenInfo(QSize s = QSize(1024, 768)) : size_(s) {}
    QSize size() const override { return size_; }
    void set(QSize s) { size_ = s; }

private:
    QSize size_;
};

ScreenInfo& screen();
void installScreen(std::shared_ptr<ScreenInfo> s);

} // namespace platform
