#pragma once

#include "app/views/detail-pane/PaneMessages.h"

#include <QFont>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

namespace pennwick {

class SymbolView;

// The notice above the note's text while its edits are not on disk: a symbol and a title,
// a line that says why and what is kept, and a button per answer.
class SaveNoticeView : public QWidget {
    Q_OBJECT
public:
    explicit SaveNoticeView(QWidget* parent = nullptr);

    void show(const SaveNotice& notice);
    const SaveNotice& notice() const { return notice_; }
    QString titleText() const;
    QString descriptionText() const;
    // The buttons, in the notice's order of actions.
    const std::vector<QPushButton*>& buttons() const { return buttons_; }

signals:
    void chosen(SaveAction action);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeButtons();

    SaveNotice notice_;
    QFont titleFont_;
    bool fitted_ = false;
    SymbolView* symbol_;
    QLabel* title_;
    QLabel* description_;
    QWidget* buttonRow_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace pennwick
