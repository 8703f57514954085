/*
 * Checks the recorder against real Qt signals with one, unwanted and several arguments, and after
 * its own end. All emissions happen on the test's thread, so values are there as soon as the
 * triggering call returns and no event loop is needed.
 */
#include "testing/QtPrinters.h"
#include "testing/SignalValues.h"

#include <QStringListModel>

#include <gtest/gtest.h>

#include <memory>

using namespace pennwick;

TEST(SignalValues, RecordsOneArgumentAsItsValue)
{
    QObject object;
    SignalValues<QString> names(&object, &QObject::objectNameChanged);
    object.setObjectName(QStringLiteral("a"));
    object.setObjectName(QStringLiteral("b"));
    // Taking empties the recorder, which is why only "c" is left below.
    EXPECT_EQ(names.take(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    object.setObjectName(QStringLiteral("c"));
    EXPECT_EQ(names.values(), std::vector<QString>{QStringLiteral("c")});
}

TEST(SignalValues, CountsASignalWhoseArgumentsAreNotWanted)
{
    auto object = std::make_unique<QObject>();
    // The signal carries a pointer, but Qt lets a receiver accept fewer arguments than are sent.
    SignalValues<> destroyed(object.get(), &QObject::destroyed);
    EXPECT_EQ(destroyed.count(), 0u);
    object.reset();
    EXPECT_EQ(destroyed.count(), 1u);
}

TEST(SignalValues, RecordsSeveralArgumentsAsATuple)
{
    QStringListModel model(QStringList{QStringLiteral("x"), QStringLiteral("y")});
    SignalValues<QModelIndex, QModelIndex> changes(&model, &QAbstractItemModel::dataChanged);
    model.setData(model.index(1), QStringLiteral("z"));
    // Stops the test here on a wrong count, since the lines below index the first element.
    ASSERT_EQ(changes.count(), 1u);
    EXPECT_EQ(std::get<0>(changes.values()[0]).row(), 1);
    EXPECT_EQ(std::get<1>(changes.values()[0]).row(), 1);
}

TEST(SignalValues, StopsRecordingWhenGone)
{
    QObject object;
    {
        SignalValues<QString> names(&object, &QObject::objectNameChanged);
        EXPECT_TRUE(names.isConnected());
    }
    // The connection ended with the recorder's receiver object; were it still live, the lambda
    // would write through a dangling pointer.
    object.setObjectName(QStringLiteral("after"));  // nothing left to record into
}
