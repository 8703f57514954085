#pragma once

#include "kit/ui/update-notifier/UpdateNotifier.h"

namespace pennwick {

// A fixed offer for screenshots and the gallery: version 1.1 from the download site's
// folder, until someone sets it aside. It never checks anything.
class SampleUpdateNotifier : public UpdateNotifier {
    Q_OBJECT
public:
    explicit SampleUpdateNotifier(QObject* parent = nullptr);

    std::optional<AvailableUpdate> available() const override { return available_; }
    void setAvailable(std::optional<AvailableUpdate> update);

    void checkIfDue() override {}
    void setAside() override { setAvailable(std::nullopt); }

private:
    std::optional<AvailableUpdate> available_;
};

}  // namespace pennwick
