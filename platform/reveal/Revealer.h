#pragma once

#include <QList>
#include <QUrl>

#include <memory>

namespace pennwick {

// Shows items in the file manager, selected in one window. Returns at once and reports
// nothing; whether the items still exist is left to the file manager.
class Revealer {
public:
    virtual ~Revealer() = default;
    virtual void reveal(const QList<QUrl>& items) = 0;
};

// The revealer the application uses: the session bus's file manager, then the desktop.
std::unique_ptr<Revealer> makeDesktopRevealer();

}  // namespace pennwick
