#pragma once

// A ring just inside a control's edge while it has the focus that the keyboard gave it:
// Tab, Shift+Tab, a shortcut or the program moving on from a key. A click that focuses
// the control shows no ring, as the pointer already says where the user is. For panes
// and buttons whose own drawing does not show the focus clearly.

#include <QWidget>

namespace pennwick {

class FocusFrame : public QWidget {
public:
    // Lies over `control`, as its child, and follows its size.
    explicit FocusFrame(QWidget* control, qreal cornerRadius = 4);

    bool isShown() const { return on_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void set(bool on);

    QWidget* control_;
    qreal radius_;
    bool on_ = false;
};

}  // namespace pennwick
