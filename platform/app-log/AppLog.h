#pragma once

#include <QDebug>
#include <QLoggingCategory>
#include <QString>
#include <QStringView>

#include <concepts>
#include <initializer_list>
#include <mutex>
#include <type_traits>

namespace pennwick::AppLog {

inline constexpr char subsystem[] = "app.corvalo.pennwick";

enum class Category { app, updates };
enum class Level { debug, info, notice, error, fault };

const QLoggingCategory& category(Category category);
QString categoryName(Category category);  // "app", "updates"

void write(Category category, Level level, const QString& message);
inline void app(Level level, const QString& message) { write(Category::app, level, message); }
inline void updates(Level level, const QString& message) { write(Category::updates, level, message); }

// A value that prints itself to QDebug, as the error types do; texts and numbers have
// constructors of their own.
template <typename T>
concept DebugPrintable = !std::is_arithmetic_v<T> && !std::is_pointer_v<std::decay_t<T>> &&
                         !std::convertible_to<const T&, QStringView> && requires(QDebug debug, const T& value) {
                             debug << value;
                         };

// What QDebug prints of `value`, without the quotes and spaces it adds by default.
template <DebugPrintable T>
QString debugText(const T& value)
{
    QString text;
    QDebug(&text).nospace().noquote() << value;
    return text;
}

// One value for a placeholder of a log pattern.
struct Value {
    Value(const QString& s) : text(s) {}
    Value(QStringView s) : text(s.toString()) {}
    Value(const char* s) : text(QString::fromUtf8(s)) {}
    template <std::integral I>
    Value(I n) : text(QString::number(n)) {}
    Value(double d) : text(QString::number(d)) {}
    template <DebugPrintable T>
    Value(const T& value) : text(debugText(value)) {}
    QString text;
};

// The message of a pattern written with the log's placeholders ("%{public}s",
// "%{public}ld", "%d", ...): each placeholder takes the next value, "%%" is one "%".
// Missing values leave the placeholder as written; values left over are ignored.
QString format(QStringView pattern, std::initializer_list<Value> values);

struct Record {
    Category category;
    Level level;
    QString message;
    friend bool operator==(const Record&, const Record&) = default;
};

// Receives every line, from any thread, one at a time.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void record(const Record& record) = 0;
};

// Installs `sink` (none: no sink) and returns the one it replaces.
Sink* setSink(Sink* sink);

}  // namespace pennwick::AppLog
