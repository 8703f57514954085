#pragma once

// Every kit symbol in one sheet: each at a large and a small size with its name.

#include <QWidget>

namespace pennwick::gallery {

class SymbolSheet : public QWidget {
public:
    explicit SymbolSheet(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList names_;
};

} // namespace pennwick::gallery
