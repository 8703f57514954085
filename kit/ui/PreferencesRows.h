#pragma once

// The pieces a settings page is laid out from: titled cards of rows, each row a title
// with an optional note and a control at its trailing edge, dimmed paragraphs and gaps.

#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace pennwick {

// A titled card; rows added to it touch, their own padding spaces them.
class PreferencesGroup : public QWidget {
public:
    static constexpr int kSpacing = 8;
    static constexpr int kCardRadius = 16;
    static constexpr int kCardVerticalPadding = 8;
    static constexpr int kCardHorizontalPadding = 16;

    explicit PreferencesGroup(const QString& title, QWidget* parent = nullptr);

    // Takes `row` over and puts it under the rows before it.
    void addRow(QWidget* row);

    QLabel* title() const { return m_title; }
    QWidget* card() const { return m_card; }

private:
    QLabel* m_title;
    QWidget* m_card;
    QVBoxLayout* m_rows;
};

class PreferencesRow : public QWidget {
public:
    static constexpr int kMinimumHeight = 44;
    static constexpr int kPadding = 4;
    static constexpr int kPaddingWithNote = 8;
    static constexpr int kSpacing = 12;
    static constexpr int kStackedSpacing = 8;
    static constexpr int kLabelSpacing = 4;

    // Side by side, or (for very large text) the control under the labels at the
    // trailing edge.
    enum class Arrangement { sideBySide, stacked };

    // `control` (taken over) sits at the trailing edge at its own size. When it already
    // carries the title as its own accessible name (`controlIsNamed`), the row's texts
    // stay out of assistive technologies and the note becomes the control's hint.
    PreferencesRow(const QString& title, const std::optional<QString>& note, bool controlIsNamed, QWidget* control,
                   Arrangement arrangement = Arrangement::sideBySide, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    QLabel* note() const { return m_note; }
    QWidget* control() const { return m_control; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_note = nullptr;
    QWidget* m_control;
};

// A dimmed paragraph between rows.
class PreferencesNote : public QWidget {
public:
    static constexpr int kBottomPadding = 8;

    explicit PreferencesNote(const QString& text, QWidget* parent = nullptr);

    QLabel* text() const { return m_text; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_text;
};

// Empty space between two rows.
class PreferencesGap : public QWidget {
public:
    static constexpr int kHeight = 16;

    explicit PreferencesGap(QWidget* parent = nullptr);
};

// A pop-up menu button as the kit's pages show it: bordered, never stretched, in the
// kit's control font, with a capsule focus ring.
void applyPreferencesMenuStyle(QAbstractButton* button);

} // namespace pennwick
