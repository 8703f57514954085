#pragma once

// Collects what a QObject's signal emits, for tests of models:
//
//   SignalValues<QString> names(&object, &QObject::objectNameChanged);
//   object.setObjectName(u"a"_s);
//   EXPECT_EQ(names.values(), std::vector<QString>{u"a"_s});
//
// A signal without arguments is counted with SignalValues<>; one with several arguments
// records a tuple of them. The recording stops when the recorder goes.

#include <QObject>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace pennwick {

template <typename... Args>
class SignalValues {
public:
    using Value = std::conditional_t<sizeof...(Args) == 1, std::tuple_element_t<0, std::tuple<Args..., void>>,
                                     std::tuple<Args...>>;

    template <typename Sender, typename Signal>
    SignalValues(const Sender* sender, Signal signal)
    {
        connection_ = QObject::connect(sender, signal, &receiver_, [this](const std::decay_t<Args>&... args) {
            if constexpr (sizeof...(Args) == 1)
                values_.push_back(args...);
            else
                values_.emplace_back(args...);
        });
    }
    SignalValues(const SignalValues&) = delete;
    SignalValues& operator=(const SignalValues&) = delete;

    const std::vector<Value>& values() const { return values_; }
    std::size_t count() const { return values_.size(); }
    // The values so far; the next call sees only what is emitted after this one.
    std::vector<Value> take() { return std::exchange(values_, {}); }
    bool isConnected() const { return bool(connection_); }

private:
    QObject receiver_;
    QMetaObject::Connection connection_;
    std::vector<Value> values_;
};

}  // namespace pennwick
