#pragma once

#include "kit/ui/Notices.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QString>
#include <QWidget>

class QLabel;

namespace pennwick {

class SymbolView;

// A one-line notice with a symbol for its kind and an optional control at its end.
class InlineNotice : public QWidget {
public:
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 12;
    static constexpr qreal kCornerRadius = 12;

    // `trailing` (taken over) sits at the notice's end; none for a notice of text alone.
    InlineNotice(NoticeKind kind, const QString& text, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    NoticeKind kind() const { return kind_; }
    SymbolView* symbol() const { return symbol_; }
    QLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    NoticeKind kind_;
    SymbolView* symbol_;
    QLabel* label_;
};

}  // namespace pennwick
