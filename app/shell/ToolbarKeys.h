#pragma once

// A toolbar as one stop in the Tab order: one of its buttons takes the focus on Tab, the
// arrow keys move it to the others, and the one left with the focus is the stop next time.

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace pennwick {

class ToolbarKeys : public QObject {
public:
    // `buttons` in the order they are shown; they belong to the toolbar `parent`.
    ToolbarKeys(std::vector<QWidget*> buttons, QObject* parent);

    // Keeps one stop when buttons were hidden, shown, disabled or enabled.
    void refresh();
    QWidget* stop() const { return stop_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isReachable(const QWidget* button) const;
    void makeStop(QWidget* button);
    QWidget* step(QWidget* from, int direction) const;

    std::vector<QWidget*> buttons_;
    QPointer<QWidget> stop_;
};

}  // namespace pennwick
