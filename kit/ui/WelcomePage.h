#pragma once

// The kit's single-page welcome: the application's icon, a title and a subtitle, an
// optional block of the caller's, a card listing what the user is asked to allow, two
// privacy lines, an "Open at Login" switch and "Get Started" (also on Return). Meant for
// the kit's plain welcome window.

#include "kit/ui/Brand.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace pennwick {

class CapsuleButton;
class KitSwitch;
class LoginItem;
class SymbolView;

// One numbered permission: its state, what it is for and the button that asks for it.
class PermissionRow : public QWidget {
public:
    static constexpr int kSpacing = 12;

    PermissionRow(int number, bool isGranted, bool isOptional, const QString& title, const QString& message,
                  const QString& action, const QColor& color, std::function<void()> perform,
                  QWidget* parent = nullptr);

    // "N.circle" while not granted, in the row's colour; the green check once granted.
    static QString symbolName(int number, bool isGranted);
    // The desktop's standard green.
    static QColor grantedColor(ColorScheme scheme);

    SymbolView* symbol() const { return m_symbol; }
    QLabel* title() const { return m_title; }
    QLabel* optionalLabel() const { return m_optional; }
    QLabel* message() const { return m_message; }
    // None once granted.
    CapsuleButton* button() const { return m_button; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    bool m_isGranted;
    QColor m_color;
    SymbolView* m_symbol;
    QLabel* m_title;
    QLabel* m_optional = nullptr;
    QLabel* m_message;
    CapsuleButton* m_button = nullptr;
};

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

} // namespace pennwick
