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

    QLabel* title() const { return m_title; }
    QLabel* value() const { return m_value; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_value;
};

}  // namespace pennwick
