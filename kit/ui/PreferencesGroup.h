#pragma once

#include <QString>
#include <QWidget>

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

    QLabel* title() const { return title_; }
    QWidget* card() const { return card_; }

private:
    QLabel* title_;
    QWidget* card_;
    QVBoxLayout* rows_;
};

}  // namespace pennwick
