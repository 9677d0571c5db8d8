// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

// Late binding to components: objects are created from a programmatic identifier and
// their members are looked up by name at every call, with values carried as QVariant.
//
// The kinds of value a component takes and gives:
//   empty             QVariant()
//   text              QString
//   date              QDateTime (UTC, midnight when no time of day), years 100 to 9999
//   16-bit integer    qint16
//   object reference  automation::Object
//   array of bytes    QByteArray, first index 0
namespace automation {

// Every failure of creating or calling a component, with a message that says what and where.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &description);
    // Raised by the member that the source names ("MoxBOS.Sample.BuildObject").
    Error(const QString &source, const QString &description);
    // "source: description", or the description alone when no source is known.
    QString message() const;
    // What went wrong in the words of the one that raised it, without where.
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

// A reference to a component instance. Copies share the instance; the last one releases it.
class Object {
public:
    Object() = default;
    Object(std::shared_ptr<QObject> instance, QString progId);

    bool isNull() const { return !m_instance; }
    QString progId() const { return m_progId; }

    QVariant get(const QString &property) const;
    void set(const QString &property, const QVariant &value) const;
    // A parameter declared as QVariant& receives the caller's own variable, so the callee
    // may replace what it holds; a parameter of another type receives a checked copy.
    void call(const QString &method, QVariant &argument) const;

    friend bool operator==(const Object &a, const Object &b) {
        return a.m_instance == b.m_instance;
    }

private:
    std::shared_ptr<QObject> m_instance;
    QString m_progId;
};

class Registry {
public:
    using Factory = std::function<std::unique_ptr<QObject>()>;

    void add(const QString &progId, Factory factory);
    template <class T> void add(const QString &progId) {
        add(progId, [] { return std::make_unique<T>(); });
    }
    Object create(const QString &progId) const;

private:
    QHash<QString, Factory> m_factories;
};

// The earliest and latest dates the date kind holds.
inline constexpr int kFirstYear = 100;
inline constexpr int kLastYear = 9999;

// A description of a kind for messages, such as "a signed 16-bit integer".
QString describeKind(QMetaType type);

// Throws a type mismatch naming the member unless the value is of the given kind
// (for a date: also within the years of the date kind).
void requireKind(const QVariant &value, QMetaType type, const QString &member);

} // namespace automation

Q_DECLARE_METATYPE(automation::Object)
