#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace pennwick {

// The confirmation a code block's copy button gives: "Copied" until two seconds after the
// latest copy, then "Copy" again.
class CopyFeedback final : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultMilliseconds = 2000;

    explicit CopyFeedback(int milliseconds = defaultMilliseconds, QObject* parent = nullptr);

    int copies() const { return copies_; }
    bool showsCopied() const { return showsCopied_; }
    // A copy was made: the confirmation shows and its time starts again.
    void copied();

    static QString title(bool showsCopied);
    static QString symbol(bool showsCopied);
    static QString accessibleName(bool showsCopied);

signals:
    void changed();

private:
    QTimer timer_;
    int copies_ = 0;
    bool showsCopied_ = false;
};

}  // namespace pennwick
