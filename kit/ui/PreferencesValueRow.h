#pragma once

#include <QEvent>
#include <QString>
#include <QWidget>

class QLabel;

namespace pennwick {

// A read-only title and value of a settings page.
class PreferencesValueRow : public QWidget {
public:
    static constexpr int kMinimumHeight = 32;

    PreferencesValueRow(const QString& title, const QString& value, QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QLabel* value() const { return value_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* title_;
    QLabel* value_;
};

}  // namespace pennwick
