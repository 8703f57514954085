#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace pennwick {

// A label of one line that ends in "…" when it does not fit.
class OneLineLabel : public QLabel {
public:
    explicit OneLineLabel(const QString& text, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace pennwick
