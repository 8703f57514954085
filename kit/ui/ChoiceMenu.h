#pragma once

// A small pop-up button that picks one value from a list: its text is the chosen
// value's label, its menu lists every option with a check mark on the chosen one.
// Drawn as a translucent capsule for panels; settings pages use PreferencesChoiceMenu.

#include <QPushButton>
#include <QVariant>

#include <functional>

class QMenu;

namespace pennwick {

class ChoiceMenu : public QPushButton {
public:
    using Label = std::function<QString(const QVariant&)>;

    ChoiceMenu(QVariantList options, QVariant selection, Label label, QWidget* parent = nullptr);

    // Called after the user picks an entry.
    std::function<void(const QVariant&)> selectionChosen;

    const QVariant& selection() const { return selection_; }
    void setSelection(const QVariant& selection);
    QMenu* entries() const { return menu_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void showSelection();

    QVariantList options_;
    QVariant selection_;
    Label label_;
    QMenu* menu_;
};

} // namespace pennwick
