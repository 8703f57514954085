#pragma once

#include "app/models/browsing/EveryMidnight.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QTimer>

#include <functional>

namespace pennwick {

// Tells once at every local midnight that the day has changed, asking the clock and the
// zone afresh each time, so a change of time zone moves the next midnight with it.
class MidnightClock final : public QObject {
    Q_OBJECT

public:
    using Now = std::function<QDateTime()>;
    using Zone = std::function<QTimeZone()>;

    explicit MidnightClock(QObject* parent = nullptr);
    MidnightClock(Now now, Zone zone, QObject* parent = nullptr);

    // The day the clock last told of, in the zone of that moment.
    QDate today() const { return today_; }
    // How long until the timer fires.
    qint64 msecsToNextDay() const;

    // Runs what the timer runs; tests call it with their own clock moved on.
    void tick();

signals:
    void dayChanged();

private:
    void arm();

    Now now_;
    Zone zone_;
    QDate today_;
    QTimer timer_;
};

}  // namespace pennwick
