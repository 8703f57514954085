#pragma once

#include <QEvent>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace pennwick {

// A row of a settings card: a title with an optional note and a control at its trailing
// edge.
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

    QLabel* title() const { return title_; }
    QLabel* note() const { return note_; }
    QWidget* control() const { return control_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* title_;
    QLabel* note_ = nullptr;
    QWidget* control_;
};

}  // namespace pennwick
