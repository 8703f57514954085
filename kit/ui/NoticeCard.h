#pragma once

#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace pennwick {

class SymbolView;

// A card with a title, a message and action buttons, tinted with the attention colour.
class NoticeCard : public QWidget {
public:
    static constexpr double kTintOpacity = 0.12;
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 8;
    static constexpr qreal kCornerRadius = 16;

    // The buttons (taken over) line up under the message.
    NoticeCard(const QString& symbol, const QString& title, const QString& message,
               const QList<QAbstractButton*>& actions, QWidget* parent = nullptr);

    SymbolView* symbol() const { return symbol_; }
    QLabel* title() const { return title_; }
    QLabel* message() const { return message_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    SymbolView* symbol_;
    QLabel* title_;
    QLabel* message_;
};

}  // namespace pennwick
