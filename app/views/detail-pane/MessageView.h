#pragma once

#include "app/views/detail-pane/PaneMessages.h"

#include <QWidget>

class QLabel;

namespace pennwick {

class SymbolView;

// A message in the middle of the pane: a symbol, a title and a line under it.
class MessageView : public QWidget {
    Q_OBJECT
public:
    explicit MessageView(QWidget* parent = nullptr);
    void show(const PaneMessage& message);
    const PaneMessage& message() const { return message_; }
    QString titleText() const;
    QString descriptionText() const;

private:
    PaneMessage message_;
    SymbolView* symbol_;
    QLabel* title_;
    QLabel* description_;
};

}  // namespace pennwick
