#pragma once

#include <QObject>
#include <QTimer>

#include <QPointer>
#include <QSplitter>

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

    // Follows the window from now on; `restore` puts it back first.
    WindowPlace(DefaultsStore& defaults, QWidget& window);

    // Where the window and the panes were last kept, when that is known, the window
    // brought whole onto a screen there is now: never larger than the screen, nor out of
    // sight after a monitor went. Panes made later get their widths when they are followed.
    void restore();
    // Follows the panes from now on, first given the widths kept for them.
    void follow(QSplitter& panes);
    // Keeps them as they are now.
    void keep();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepSoon();
    void fitOnScreen(bool restored);
    void restorePanes();

    DefaultsStore& defaults_;
    QWidget& window_;
    QPointer<QSplitter> panes_;
    // The sidebar's width as kept, until panes are followed.
    int sidebarWidth_ = 0;
    // The note list's width while the board hides it.
    int listWidth_ = 0;
    QTimer pending_;
};

}  // namespace pennwick
