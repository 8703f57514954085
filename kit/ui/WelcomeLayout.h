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

    QLabel* title() const { return m_title; }
    QLabel* subtitle() const { return m_subtitle; }
    QWidget* extra() const { return m_extra; }
    QWidget* card() const { return m_card; }
    KitSwitch* loginSwitch() const { return m_login; }
    CapsuleButton* startButton() const { return m_start; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    CorvaloBrand m_brand;
    LoginItem& m_item;
    QLabel* m_title;
    QLabel* m_subtitle;
    QWidget* m_extra;
    QWidget* m_card;
    QWidget* m_privacy;
    KitSwitch* m_login;
    CapsuleButton* m_start;
};

}  // namespace pennwick
