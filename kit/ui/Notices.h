#pragma once

// Two ways to tell the user something in place, inside a page rather than in an alert:
// a one-line notice with a symbol for its kind and an optional control at its end, and
// a larger card with a title, a message and action buttons, tinted with the attention
// colour.

#include "kit/ui/ColorScheme.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace pennwick {

class SymbolView;

enum class NoticeKind { warning, waiting, info };

QString noticeSymbol(NoticeKind kind);
QColor noticeSymbolColor(NoticeKind kind, ColorScheme scheme);

class InlineNotice : public QWidget {
public:
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 12;
    static constexpr qreal kCornerRadius = 12;

    // `trailing` (taken over) sits at the notice's end; none for a notice of text alone.
    InlineNotice(NoticeKind kind, const QString& text, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    NoticeKind kind() const { return m_kind; }
    SymbolView* symbol() const { return m_symbol; }
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    NoticeKind m_kind;
    SymbolView* m_symbol;
    QLabel* m_label;
};

class NoticeCard : public QWidget {
public:
    static constexpr double kTintOpacity = 0.12;
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 8;
    static constexpr qreal kCornerRadius = 16;

    // The buttons (taken over) line up under the message.
    NoticeCard(const QString& symbol, const QString& title, const QString& message,
               const QList<QAbstractButton*>& actions, QWidget* parent = nullptr);

    SymbolView* symbol() const { return m_symbol; }
    QLabel* title() const { return m_title; }
    QLabel* message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    SymbolView* m_symbol;
    QLabel* m_title;
    QLabel* m_message;
};

} // namespace pennwick
