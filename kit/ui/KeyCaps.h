#pragma once

// Keyboard shortcuts on screen: a row of small rounded key caps, and a box around such
// a row for a panel's action list that can show a placeholder instead, mark the
// shortcut being edited, warn of a clash and, given an editor, act as a button. The
// views capture no keys: the caller edits and re-creates them as editing proceeds.

#include "kit/ui/Brand.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace pennwick {

class SymbolView;

class KeyCaps : public QWidget {
public:
    static constexpr int kSpacing = 4;
    static constexpr int kMinimumSide = 20;
    static constexpr int kWidePadding = 8;
    static constexpr qreal kCornerRadius = 4;

    explicit KeyCaps(QStringList keys, QWidget* parent = nullptr);

    const QStringList& keys() const { return m_keys; }
    // Side padding of a cap: none for a single character, so "⌘" stays square.
    static int horizontalPadding(const QString& key);
    QList<QRect> capFrames() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList m_keys;
};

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

    bool isMarked() const { return m_isEditing || m_hasConflict; }
    bool hasEditor() const { return m_editor.has_value(); }
    // What assistive technology reads: the placeholder, or the keys joined by spaces.
    QString spokenKeys() const;
    double drawnOpacity() const;

    SymbolView* statusIcon() const { return m_icon; }
    KeyCaps* caps() const { return m_caps; }
    QLabel* placeholderLabel() const { return m_placeholder; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void build();
    void applyScheme();

    QStringList m_keys;
    std::optional<QString> m_placeholderText;
    CorvaloBrand m_brand;
    bool m_isEditing;
    bool m_hasConflict;
    bool m_isDisabled;
    std::optional<Editor> m_editor;
    SymbolView* m_icon = nullptr;
    KeyCaps* m_caps = nullptr;
    QLabel* m_placeholder = nullptr;
};

} // namespace pennwick
