#pragma once

#include "kit/ui/Brand.h"
#include "kit/ui/CapsuleButton.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"

#include <QEvent>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace pennwick {

class CapsuleButton;
class KitSwitch;
class LoginItem;

// The kit's single-page welcome: the application's icon, a title and a subtitle, an
// optional block of the caller's, a card listing what the user is asked to allow, two
// privacy lines, an "Open at Login" switch and "Get Started" (also on Return). Meant for
// the kit's plain welcome window.
class WelcomeLayout : public QWidget {
public:
    static constexpr int kWidth = 480;
    static constexpr int kPadding = 24;
    static constexpr int kSpacing = 24;
    static constexpr int kIconSize = 88;

    // `extra` may be none; `permissions` (taken over) fills the card. The switch follows
    // the shared login item unless a test gives another.
    WelcomeLayout(CorvaloBrand brand, const QString& title, const QString& subtitle, const QString& privacy,
                  const QString& privacySymbol, std::function<void()> start, QWidget* extra, QWidget* permissions,
                  QWidget* parent = nullptr);
    WelcomeLayout(CorvaloBrand brand, const QString& title, const QString& subtitle, const QString& privacy,
                  const QString& privacySymbol, std::function<void()> start, QWidget* extra, QWidget* permissions,
                  LoginItem& login, QWidget* parent = nullptr);

    // Its whole height at its fixed width, so a window sized to it leaves no gaps.
    QSize sizeHint() const override;

    QLabel* title() const { return title_; }
    QLabel* subtitle() const { return subtitle_; }
    QWidget* extra() const { return extra_; }
    QWidget* card() const { return card_; }
    KitSwitch* loginSwitch() const { return login_; }
    CapsuleButton* startButton() const { return start_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    CorvaloBrand brand_;
    LoginItem& item_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* extra_;
    QWidget* card_;
    QWidget* privacy_;
    KitSwitch* login_;
    CapsuleButton* start_;
};

}  // namespace pennwick
