#pragma once

// A window whose width its owner chooses and whose height follows its content: the
// user cannot resize it, it never grows past the screen and it keeps its top edge while
// its height changes. It is built on first use, only hidden when closed, and shown again
// as it was built on the next request.

#include "kit/ui/FixedNativeWindow.h"
#include <QPointer>
#include <QScreen>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;

namespace pennwick {

class FixedWindow {
public:
    using Content = std::function<QWidget*()>;
    using CloseAction = std::function<void()>;

    static constexpr int kInitialHeight = 480;

    FixedWindow(bool closesWithCtrlW, bool anchorsTop, bool scrollsContent);
    ~FixedWindow();
    FixedWindow(const FixedWindow&) = delete;
    FixedWindow& operator=(const FixedWindow&) = delete;

    // The window, built from `content` at `width` on the first call; later calls only
    // replace the close action.
    QWidget* window(const QString& title, CloseAction onClose, const Content& content, int width);
    // Builds the window when needed, places it when it is hidden and raises it.
    void show(const QString& title, CloseAction onClose, const Content& content, int width);
    // Closes the window when it exists.
    void close();

    // Content tells the window its size here; reports in one pass of the event loop
    // cause one resize, with the last size.
    void reportSize(const QSizeF& size);
    // Fits the window to content of `size` at once.
    void resize(const QSizeF& size);

    std::optional<QSizeF> contentSize() const { return contentSize_; }
    bool isBuilt() const { return window_ != nullptr; }

private:
    QScreen* screen() const;

    std::unique_ptr<FixedNativeWindow> window_;
    QScrollArea* scroll_ = nullptr;
    // Content that is not scrolled fills the window at every height.
    QPointer<QWidget> content_;
    CloseAction onClose_;
    std::optional<QSizeF> contentSize_;
    bool resizePending_ = false;
    bool closesWithCtrlW_;
    bool anchorsTop_;
    bool scrollsContent_;
    bool centersAfterResize_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// For content that measures itself: tells the fixed window holding `content` its size.
void reportIdealSize(const QWidget* content, const QSizeF& size);

// Centres `window` on the screen under the mouse pointer.
void centerOnMouseScreen(QWidget* window);

} // namespace pennwick
