/*
 * Declares a widget around a single wrapping label, which watches for palette changes to keep the
 * label's dimmed colour matched to the scheme.
 */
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

    QLabel* text() const { return text_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* text_;
};

}  // namespace pennwick
