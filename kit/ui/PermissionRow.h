#pragma once

#include "kit/ui/CapsuleButton.h"
#include "kit/ui/ColorScheme.h"
#include "kit/ui/SymbolView.h"

#include <QColor>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace pennwick {

class CapsuleButton;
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

}  // namespace pennwick
