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

    SymbolView* symbol() const { return symbol_; }
    QLabel* title() const { return title_; }
    QLabel* optionalLabel() const { return optional_; }
    QLabel* message() const { return message_; }
    // None once granted.
    CapsuleButton* button() const { return button_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    bool isGranted_;
    QColor color_;
    SymbolView* symbol_;
    QLabel* title_;
    QLabel* optional_ = nullptr;
    QLabel* message_;
    CapsuleButton* button_ = nullptr;
};

}  // namespace pennwick
