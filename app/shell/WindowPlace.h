#pragma once

#include <QObject>
#include <QTimer>

class QSplitter;
class QWidget;

namespace pennwick {

class DefaultsStore;

// The notebook window's size and place on the screen, and the widths of its folder
// sidebar and note list, kept in the user's settings between launches. They belong to
// this computer's screens, so they stay beside the other local settings and are never
// synchronised.
class WindowPlace final : public QObject {
public:
    static const QString geometryKey;
    static const QString paneWidthsKey;

    // Follows the window and its panes from now on; `restore` puts them back first.
    WindowPlace(DefaultsStore& defaults, QWidget& window, QSplitter& panes);

    // Where the window and the panes were last kept, when that is known.
    void restore();
    // Keeps them as they are now.
    void keep();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepSoon();

    DefaultsStore& defaults_;
    QWidget& window_;
    QSplitter& panes_;
    // The note list's width while the board hides it.
    int listWidth_ = 0;
    QTimer pending_;
};

}  // namespace pennwick
