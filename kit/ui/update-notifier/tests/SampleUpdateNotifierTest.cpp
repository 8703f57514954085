/*
 * Drives the sample notifier through its public calls and counts availableChanged() with a lambda,
 * to show that the signal follows a changed offer and nothing else.
 */
#include "kit/ui/update-notifier/SampleUpdateNotifier.h"

#include "kit/updates/core/DownloadSite.h"

#include <gtest/gtest.h>

namespace pennwick {
namespace {

TEST(SampleUpdateNotifier, OffersVersionOneOneFromTheDownloadsFolder)
{
    SampleUpdateNotifier sample;
    ASSERT_TRUE(sample.available().has_value());
    EXPECT_EQ(sample.available()->version, QStringLiteral("1.1"));
    EXPECT_EQ(sample.available()->download, downloadsFolder());
    EXPECT_TRUE(sample.available()->download.path().endsWith(QStringLiteral("/downloads/")));
}

TEST(SampleUpdateNotifier, SetAsideWithdrawsTheOfferAndTellsObserversOnce)
{
    SampleUpdateNotifier sample;
    int changes = 0;
    QObject::connect(&sample, &UpdateNotifier::availableChanged, [&] { ++changes; });
    sample.checkIfDue();
    EXPECT_EQ(changes, 0);
    sample.setAside();
    EXPECT_FALSE(sample.available().has_value());
    EXPECT_EQ(changes, 1);
    // The offer is already none, so setAvailable() finds none equal to none and returns early; the
    // count stays at 1.
    sample.setAside();
    EXPECT_EQ(changes, 1);
}

TEST(SampleUpdateNotifier, AssigningTheSameOfferNotifiesNobody)
{
    SampleUpdateNotifier sample;
    int changes = 0;
    QObject::connect(&sample, &UpdateNotifier::availableChanged, [&] { ++changes; });
    sample.setAvailable(sample.available());
    EXPECT_EQ(changes, 0);
    // The link is the same as before; the version alone, 1.2 against 1.1, makes the offers
    // unequal.
    sample.setAvailable(AvailableUpdate{QStringLiteral("1.2"), downloadsFolder()});
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace pennwick
