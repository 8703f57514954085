#pragma once

#include "kit/ui/Brand.h"
#include "kit/ui/KeyCaps.h"
#include "kit/ui/SymbolView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace pennwick {

class SymbolView;

// A box around a row of key caps for a panel's action list: it can show a placeholder
// instead, mark the shortcut being edited, warn of a clash and, given an editor, act as a
// button. It captures no keys: the caller edits and re-creates it as editing proceeds.
class PanelShortcutKeys : public QAbstractButton {
public:
    static constexpr int kSpacing = 4;
    static constexpr int kHorizontalPadding = 8;
    static constexpr int kMinimumHeight = 36;
    static constexpr int kIconWidth = 12;
    static constexpr qreal kCornerRadius = 8;
    static constexpr double kMarkOpacity = 0.12;
    static constexpr double kDisabledOpacity = 0.5;

    struct Editor {
        QString label; // the button's accessible name
        QString hint;
        QString help;
        std::function<void()> edit;
    };

    // Display only.
    PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder, CorvaloBrand brand, bool hasConflict,
                      bool isDisabled, QWidget* parent = nullptr);
    // A button that calls the editor's `edit`.
    PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder, CorvaloBrand brand, bool isEditing,
                      bool hasConflict, bool isDisabled, Editor editor, QWidget* parent = nullptr);

    static QColor highlightColor(const CorvaloBrand& brand, bool hasConflict, ColorScheme scheme);
    // The status icon's symbol, or none.
    static std::optional<QString> statusSymbol(bool isEditing, bool hasConflict);

    bool isMarked() const { return isEditing_ || hasConflict_; }
    bool hasEditor() const { return editor_.has_value(); }
    // What assistive technology reads: the placeholder, or the keys joined by spaces.
    QString spokenKeys() const;
    double drawnOpacity() const;

    SymbolView* statusIcon() const { return icon_; }
    KeyCaps* caps() const { return caps_; }
    QLabel* placeholderLabel() const { return placeholder_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void build();
    void applyScheme();

    QStringList keys_;
    std::optional<QString> placeholderText_;
    CorvaloBrand brand_;
    bool isEditing_;
    bool hasConflict_;
    bool isDisabled_;
    std::optional<Editor> editor_;
    SymbolView* icon_ = nullptr;
    KeyCaps* caps_ = nullptr;
    QLabel* placeholder_ = nullptr;
};

}  // namespace pennwick
