#pragma once

#include <QEvent>
#include <QString>
#include <QWidget>

class QLabel;

namespace pennwick {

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

}  // namespace pennwick
