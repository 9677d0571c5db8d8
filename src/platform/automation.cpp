// SPDX-License-Identifier: MIT
#include "platform/automation.h"

#include <QDateTime>
#include <QMetaMethod>
#include <QMetaProperty>

namespace automation {

// Reaches QObject components by name through Qt's meta-object system and reports failures as
// Error. Registry makes an instance from its identifier and wraps it in an Object, whose get, set
// and call look the member up afresh each time. They then run it inside dispatch(), which puts the
// member's name before the message of a std::exception it raises. A value going in must already be
// of the declared kind, or it is refused before the member runs; a QVariant& parameter alone takes
// the argument unchecked.
Error::Error(const QString &description)
    : std::runtime_error(description.toStdString()), m_description(description) {}

Error::Error(const QString &source, const QString &description)
    : std::runtime_error(QStringLiteral("%1: %2").arg(source, description).toStdString()),
      m_description(description) {}

// Reads what() back as UTF-8, which is how toStdString() encoded it.
QString Error::message() const {
    return QString::fromStdString(what());
}

namespace {

Error noMember(const QString &progId, const QString &member) {
    return Error(QStringLiteral("Object '%1' has no member '%2'").arg(progId, member));
}

// Members that every QObject has (objectName, deleteLater, ...) are not the component's.
bool isComponentMember(int index, int inheritedCount) {
    // The -1 of a failed lookup is refused here too, being below the inherited count.
    return index >= inheritedCount;
}

// Runs a member, so that whatever a component raises comes back as an error that says where.
template <class Run> void dispatch(const QString &where, Run run) {
    // Error is caught first because it is a std::exception as well. Its whole message becomes the
    // new description, so nested calls build a trail: "A.B: no" passing through C.D reads "C.D:
    // A.B: no".
    try {
        run();
    } catch (const Error &error) {
        throw Error(where, error.message());
    } catch (const std::exception &error) {
        // Whatever else a component raises is reported the same way.
        throw Error(where, QString::fromLocal8Bit(error.what()));
    }
}

// A reference that holds no instance, as one that a callee cleared.
QObject &instanceOf(const std::shared_ptr<QObject> &instance) {
    if (!instance)
        throw Error(QStringLiteral("Object variable not set"));
    return *instance;
}

QMetaProperty findProperty(const QObject &instance, const QString &progId, const QString &name) {
    const QMetaObject *meta = instance.metaObject();
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    if (!isComponentMember(index, QObject::staticMetaObject.propertyCount()))
        throw noMember(progId, name);
    return meta->property(index);
}

QMetaMethod findMethod(const QObject &instance, const QString &progId, const QString &name) {
    const QMetaObject *meta = instance.metaObject();
    const QByteArray wanted = name.toUtf8();
    // From the most derived class down, so that a subclass's member hides its base's.
    for (int i = meta->methodCount() - 1; i >= QObject::staticMetaObject.methodCount(); --i) {
        const QMetaMethod method = meta->method(i);
        // Signals and slots do not count, and a method of the right name with another number of
        // parameters is passed over.
        if (method.methodType() == QMetaMethod::Method && method.name() == wanted &&
            method.parameterCount() == 1)
            return method;
    }
    throw noMember(progId, name);
}

} // namespace

Object::Object(std::shared_ptr<QObject> instance, QString progId)
    : m_instance(std::move(instance)), m_progId(std::move(progId)) {}

QVariant Object::get(const QString &property) const {
    const QMetaProperty meta = findProperty(instanceOf(m_instance), m_progId, property);
    if (!meta.isReadable())
        throw noMember(m_progId, property);
    QVariant value;
    dispatch(m_progId + u'.' + property, [&] { value = meta.read(m_instance.get()); });
    return value;
}

void Object::set(const QString &property, const QVariant &value) const {
    const QMetaProperty meta = findProperty(instanceOf(m_instance), m_progId, property);
    if (!meta.isWritable())
        throw Error(QStringLiteral("Property '%1' of '%2' is read-only").arg(property, m_progId));
    // Checked outside dispatch(), so a mismatch names the property alone, without the component's
    // identifier.
    requireKind(value, meta.metaType(), property);
    // Of the kind the property holds, the value needs no conversion, and the write cannot refuse.
    dispatch(m_progId + u'.' + property, [&] { meta.write(m_instance.get(), value); });
}

void Object::call(const QString &method, QVariant &argument) const {
    const QMetaMethod meta = findMethod(instanceOf(m_instance), m_progId, method);
    const QByteArray parameterType = meta.parameterTypeName(0);
    QVariant copy;
    void *passed = &argument;
    // A QVariant& parameter is given the address of the caller's own variable. Another type is
    // given the address of a copy's contents, so the callee cannot alter the argument; the copy is
    // declared outside this block because it must live through the invoke.
    if (parameterType != "QVariant&") {
        requireKind(argument, meta.parameterMetaType(0), method);
        copy = argument;
        passed = copy.data();
    }
    // A method of one parameter, given one argument: the call cannot refuse.
    dispatch(m_progId + u'.' + method, [&] {
        meta.invoke(m_instance.get(), Qt::DirectConnection,
                    QGenericArgument(parameterType.constData(), passed));
    });
}

void Registry::add(const QString &progId, Factory factory) {
    // A second add() under the same identifier replaces the first factory.
    m_factories.insert(progId, std::move(factory));
}

Object Registry::create(const QString &progId) const {
    const auto factory = m_factories.constFind(progId);
    if (factory == m_factories.cend())
        throw Error(QStringLiteral("Cannot create object '%1': no such class").arg(progId));
    return Object(std::shared_ptr<QObject>((*factory)()), progId);
}

QString describeKind(QMetaType type) {
    switch (type.id()) {
    case QMetaType::QString:
        return QStringLiteral("a text");
    case QMetaType::QDateTime:
        return QStringLiteral("a date in the years %1 to %2").arg(kFirstYear).arg(kLastYear);
    case QMetaType::Short:
        return QStringLiteral("a signed 16-bit integer");
    case QMetaType::QByteArray:
        return QStringLiteral("an array of bytes");
    default:
        // Object's type id is assigned at run time, so it cannot be a case label above.
        if (type == QMetaType::fromType<Object>())
            return QStringLiteral("an object reference");
        return QString::fromUtf8(type.name());
    }
}

void requireKind(const QVariant &value, QMetaType type, const QString &member) {
    // The types must be equal, as nothing is converted: an int is refused where a qint16 is
    // wanted, and so is an empty QVariant.
    bool matches = value.metaType() == type;
    if (matches && type.id() == QMetaType::QDateTime) {
        // An invalid QDateTime has the right type and is refused all the same. A date in year 100
        // passes; one in year 99 does not.
        const QDateTime date = value.toDateTime();
        matches =
            date.isValid() && date.date().year() >= kFirstYear && date.date().year() <= kLastYear;
    }
    if (!matches)
        throw Error(QStringLiteral("Type mismatch: '%1' takes %2").arg(member, describeKind(type)));
}

} // namespace automation
