#pragma once

#include <QCloseEvent>
#include <QKeyEvent>
#include <QSizeF>
#include <QWidget>

#include <functional>

namespace pennwick {

// The top-level widget: Ctrl+W and Escape close it, and an edit in progress is
// committed (its field loses focus) before it closes.
class FixedNativeWindow : public QWidget {
public:
    explicit FixedNativeWindow(bool closesWithCtrlW);

    std::function<void()> onClose;
    // Where content that measures itself reports its size.
    std::function<void(const QSizeF&)> sizeReport;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closesWithCtrlW_;
};

}  // namespace pennwick
