#pragma once

// A row of joined, mutually exclusive buttons that picks one of a few values.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QPushButton;

namespace pennwick {

class SegmentedPicker : public QWidget {
public:
    SegmentedPicker(const QString& title, const std::vector<QString>& labels, QWidget* parent = nullptr);

    // Called with the segment the user chose.
    std::function<void(int)> chosen;

    void setSelected(int index);
    int selected() const;
    QPushButton* segment(int index) const;

private:
    QButtonGroup* group_;
};

} // namespace pennwick
