// SPDX-License-Identifier: MIT
#include "platform/automation.h"
#include "support/utc.h"

#include <QDateTime>
#include <QPointer>
#include <QTest>

using automation::Error;
using automation::Object;

namespace {

// A component with a property of every kind, and methods that exercise the calling rules.
class Probe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text MEMBER m_text)
    Q_PROPERTY(QDateTime When MEMBER m_when)
    Q_PROPERTY(qint16 Count MEMBER m_count)
    Q_PROPERTY(QByteArray Bytes MEMBER m_bytes)
    Q_PROPERTY(automation::Object Other MEMBER m_other)
    Q_PROPERTY(qint16 Fixed READ fixed)
    Q_PROPERTY(QString Broken READ broken WRITE setBroken)

public:
    // Has a READ and no WRITE, so a set is refused as read-only and a get gives 7 both before and
    // after the refusal.
    qint16 fixed() const { return 7; }
    // Reading throws the automation's own Error and writing throws a std::runtime_error, so the
    // two accessors together show that both sorts of exception are reported when a property is
    // used.
    QString broken() const { throw Error(QStringLiteral("unreadable")); }
    void setBroken(const QString &) { throw std::runtime_error("unwritable"); }

    // Takes the variant itself by reference, so the assignment lands in the caller's variable and
    // may change its kind as well as its value.
    Q_INVOKABLE void Replace(QVariant &argument) { argument = QStringLiteral("replaced"); }
    // A typed parameter, the by-value case: the argument has to hold a text, and a 16-bit integer
    // is refused before this body runs.
    Q_INVOKABLE void Append(const QString &text) { m_text += text; }
    Q_INVOKABLE void Fail(QVariant &) { throw Error(QStringLiteral("boom")); }
    Q_INVOKABLE void Break(QVariant &) { throw std::runtime_error("broken"); }
    // Clear and Join are there to be out of reach. A call passes exactly one argument, so a method
    // with none or with two counts as missing.
    Q_INVOKABLE void Clear() { m_text.clear(); }
    Q_INVOKABLE void Join(const QString &a, const QString &b) { m_text = a + b; }

private:
    QString m_text;
    QDateTime m_when;
    // Starts at 0, the value that the refused writes to Count must leave in place.
    qint16 m_count = 0;
    QByteArray m_bytes;
    automation::Object m_other;
};

// A subclass whose member of the same name takes the place of its base's.
class DerivedProbe : public Probe {
    Q_OBJECT

public:
    // Replace is not virtual, so the meta-object lists both this method and the base's, with the
    // base's at the lower index. A lookup by name has to settle on this one.
    Q_INVOKABLE void Replace(QVariant &argument) { argument = QStringLiteral("derived"); }
};

constexpr auto kProbe = "Test.Probe";

// Knows one identifier only, so that any other, such as Foo.Bar, is refused.
automation::Registry probeRegistry() {
    automation::Registry registry;
    registry.add<Probe>(QString::fromLatin1(kProbe));
    return registry;
}

} // namespace

class TestAutomation : public QObject {
    Q_OBJECT

private:
    // Shared by the test functions, which stay independent because each creates the instances it
    // works on.
    automation::Registry m_registry = probeRegistry();

private slots:
    void unknownIdentifierIsRefused() {
        try {
            m_registry.create(QStringLiteral("Foo.Bar"));
            // Reached only when create returns normally. Without it a call that throws nothing
            // would pass the test in silence.
            QFAIL("created an unregistered class");
        } catch (const Error &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Cannot create object 'Foo.Bar': no such class"));
        }
    }

    void everyCreationIsANewInstance() {
        const Object first = m_registry.create(QString::fromLatin1(kProbe));
        const Object second = m_registry.create(QString::fromLatin1(kProbe));
        first.set(QStringLiteral("Text"), QStringLiteral("first"));
        // The second instance still has its initial empty text after the first was written, so the
        // two share no state.
        QCOMPARE(second.get(QStringLiteral("Text")).toString(), QString());
        QCOMPARE(first.progId(), QString::fromLatin1(kProbe));
        // References to separate instances compare unequal, though both were made from the same
        // identifier.
        QVERIFY(!(first == second));
    }

    void propertyKeepsWhatWasSet_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << "Text" << QVariant(QStringLiteral("Zoë"));
        QTest::newRow("empty text") << "Text" << QVariant(QString());
        QTest::newRow("date") << "When" << QVariant(utc(1996, 1, 1));
        QTest::newRow("date with time") << "When" << QVariant(utc(2000, 2, 29, 13, 45, 30));
        // The years 100 and 9999 are the outermost that a date property takes. The years 99 and
        // 10000, one step outside on either side, are refused in wrongKindIsATypeMismatch.
        QTest::newRow("first year") << "When" << QVariant(utc(100, 1, 1));
        QTest::newRow("last year") << "When" << QVariant(utc(9999, 12, 31));
        // The type is spelled out because a bare -32768 would make a variant of int, which Count
        // refuses whatever its value.
        QTest::newRow("integer min") << "Count" << QVariant::fromValue<qint16>(-32768);
        QTest::newRow("integer max") << "Count" << QVariant::fromValue<qint16>(32767);
        // The length is given because the first byte is zero: read as a C string, the literal
        // would give an empty array.
        QTest::newRow("bytes") << "Bytes" << QVariant(QByteArray("\x00\xFF\x40", 3));
    }
    // Qt Test runs this once for each row of the function of the same name ending in _data, and
    // QFETCH finds the row's values by column name.
    void propertyKeepsWhatWasSet() {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        const Object probe = m_registry.create(QString::fromLatin1(kProbe));
        probe.set(property, value);
        QCOMPARE(probe.get(property), value);
    }

    void objectReferenceSharesTheInstance() {
        const Object holder = m_registry.create(QString::fromLatin1(kProbe));
        const Object held = m_registry.create(QString::fromLatin1(kProbe));
        holder.set(QStringLiteral("Other"), QVariant::fromValue(held));
        // Written after the reference was stored. Had set copied the component instead of
        // referring to it, the text read through Other would still be empty.
        held.set(QStringLiteral("Text"), QStringLiteral("seen through the reference"));
        const auto other = holder.get(QStringLiteral("Other")).value<Object>();
        QVERIFY(other == held);
        QCOMPARE(other.get(QStringLiteral("Text")).toString(),
                 QStringLiteral("seen through the reference"));
    }

    void lastReferenceReleasesTheInstance() {
        // A registry of its own, because the factory below captures a local variable by reference
        // and must not stay behind in m_registry once this function has returned.
        automation::Registry registry;
        QPointer<QObject> instance;
        registry.add(QStringLiteral("Test.Tracked"), [&instance] {
            auto object = std::make_unique<Probe>();
            // Noted before the unique_ptr is handed over. A QPointer does not own its object and
            // turns null when the object is destroyed, so it can watch the lifetime without
            // prolonging it.
            instance = object.get();
            return object;
        });
        {
            const Object first = registry.create(QStringLiteral("Test.Tracked"));
            const Object copy = first;
            // Shows that the factory ran and that the instance is alive while referred to. Without
            // this the check after the block would also pass on a pointer that was never set.
            QVERIFY(instance);
        }
        // Both references ended with the block, and the instance has to go with them although the
        // registry is still there.
        QVERIFY(instance.isNull());
    }

    void emptyReferenceReachesNoMember() {
        const Object empty;
        QVariant argument;
        QVERIFY_THROWS_EXCEPTION(Error, empty.get(QStringLiteral("Text")));
        QVERIFY_THROWS_EXCEPTION(Error, empty.set(QStringLiteral("Text"), argument));
        // Written out as try and catch, unlike the two checks above, because the wording of the
        // error is tested too and not only its type.
        try {
            empty.call(QStringLiteral("Replace"), argument);
            QFAIL("an empty reference was called");
        } catch (const Error &error) {
            QCOMPARE(error.message(), QStringLiteral("Object variable not set"));
        }
    }

    void missingMemberIsNamed_data() {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("member");
        QTest::newRow("read") << "get"
                              << "Nmae";
        QTest::newRow("set") << "set"
                             << "Nmae";
        QTest::newRow("call") << "call"
                              << "Nmae";
        // The members that every QObject inherits are in the meta-object too, yet they count as
        // missing. Were deleteLater callable by name, a caller could destroy an instance that
        // references still hold.
        QTest::newRow("QObject's own property") << "get"
                                                << "objectName";
        QTest::newRow("QObject's own method") << "call"
                                              << "deleteLater";
        // Properties and methods are looked up separately: Text exists, but only for get and set,
        // and Replace only for call.
        QTest::newRow("a property is not a method") << "call"
                                                    << "Text";
        QTest::newRow("a method is not a property") << "get"
                                                    << "Replace";
        // Clear does exist. A method with the wrong number of parameters is reported in the same
        // words as a misspelt name.
        QTest::newRow("a method without an argument") << "call"
                                                      << "Clear";
        QTest::newRow("a method with two arguments") << "call"
                                                     << "Join";
    }
    void missingMemberIsNamed() {
        QFETCH(QString, use);
        QFETCH(QString, member);
        const Object probe = m_registry.create(QString::fromLatin1(kProbe));
        // A text, which Text or Append would accept, so that the refusal comes from the name and
        // not from the kind of value.
        QVariant argument = QStringLiteral("x");
        try {
            if (use == u"get")
                probe.get(member);
            else if (use == u"set")
                probe.set(member, argument);
            else
                probe.call(member, argument);
            QFAIL("a missing member was reached");
        } catch (const Error &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Object 'Test.Probe' has no member '%1'").arg(member));
        }
    }

    void wrongKindIsATypeMismatch_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        const QString integer =
            QStringLiteral("Type mismatch: 'Count' takes a signed 16-bit integer");
        const QString date =
            QStringLiteral("Type mismatch: 'When' takes a date in the years 100 to 9999");
        // The value 5 would fit in 16 bits, but the kind decides: an int is not narrowed, and the
        // text "5" in the next row is not parsed.
        QTest::newRow("int for a 16-bit integer") << "Count" << QVariant(5) << integer;
        QTest::newRow("text for a 16-bit integer")
            << "Count" << QVariant(QStringLiteral("5")) << integer;
        QTest::newRow("empty for a 16-bit integer") << "Count" << QVariant() << integer;
        QTest::newRow("text for a date") << "When" << QVariant(QStringLiteral("1/1/96")) << date;
        // Here the type is right and the value is not. An invalid date gets the same message as a
        // value that is no date at all.
        QTest::newRow("invalid date") << "When" << QVariant(QDateTime()) << date;
        QTest::newRow("year 99") << "When" << QVariant(utc(99, 12, 31)) << date;
        QTest::newRow("year 10000") << "When" << QVariant(utc(10000, 1, 1)) << date;
        QTest::newRow("bytes for a text") << "Text" << QVariant(QByteArray("a"))
                                          << QStringLiteral("Type mismatch: 'Text' takes a text");
        QTest::newRow("text for an object")
            << "Other" << QVariant(QStringLiteral("obj"))
            << QStringLiteral("Type mismatch: 'Other' takes an object reference");
        // The value is a signed 16-bit integer, just what Fixed holds, so only the missing WRITE
        // can be the reason for the refusal.
        QTest::newRow("read-only")
            << "Fixed" << QVariant::fromValue<qint16>(1)
            << QStringLiteral("Property 'Fixed' of 'Test.Probe' is read-only");
    }
    void wrongKindIsATypeMismatch() {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        const Object probe = m_registry.create(QString::fromLatin1(kProbe));
        // Read before the attempt, so that the last check can show that a refused set leaves the
        // property as it was.
        const QVariant before = probe.get(property);
        try {
            probe.set(property, value);
            QFAIL("a value of the wrong kind was stored");
        } catch (const Error &error) {
            QCOMPARE(error.message(), message);
        }
        QCOMPARE(probe.get(property), before);
    }

    void byReferenceArgumentIsTheCallersVariable() {
        const Object probe = m_registry.create(QString::fromLatin1(kProbe));
        // Starts as a 16-bit integer and comes back as a text, so the variable's kind is replaced
        // along with its value.
        QVariant argument = QVariant::fromValue<qint16>(1);
        probe.call(QStringLiteral("Replace"), argument);
        QCOMPARE(argument, QVariant(QStringLiteral("replaced")));
    }

    void byValueArgumentIsCheckedAndCopied() {
        const Object probe = m_registry.create(QString::fromLatin1(kProbe));
        QVariant text = QStringLiteral("abc");
        probe.call(QStringLiteral("Append"), text);
        QCOMPARE(probe.get(QStringLiteral("Text")).toString(), QStringLiteral("abc"));
        QVariant number = QVariant::fromValue<qint16>(1);
        QVERIFY_THROWS_EXCEPTION(Error, probe.call(QStringLiteral("Append"), number));
        // Still "abc": the number was refused before Append could add anything to the text.
        QCOMPARE(probe.get(QStringLiteral("Text")).toString(), QStringLiteral("abc"));
    }

    void subclassMemberHidesItsBase() {
        automation::Registry registry;
        registry.add<DerivedProbe>(QStringLiteral("Test.Derived"));
        QVariant argument;
        registry.create(QStringLiteral("Test.Derived")).call(QStringLiteral("Replace"), argument);
        QCOMPARE(argument, QVariant(QStringLiteral("derived")));
    }

    void componentErrorSaysWhere_data() {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("message");
        QTest::newRow("automation error") << "call"
                                          << "Fail"
                                          << "Test.Probe.Fail: boom";
        QTest::newRow("any other exception") << "call"
                                             << "Break"
                                             << "Test.Probe.Break: broken";
        QTest::newRow("reading a property") << "get"
                                            << "Broken"
                                            << "Test.Probe.Broken: unreadable";
        // The setter throws a std::runtime_error, not an Error, and still arrives as an Error that
        // names the component and the member.
        QTest::newRow("writing a property") << "set"
                                            << "Broken"
                                            << "Test.Probe.Broken: unwritable";
    }
    void componentErrorSaysWhere() {
        QFETCH(QString, access);
        QFETCH(QString, member);
        QFETCH(QString, message);
        const Object probe = m_registry.create(QString::fromLatin1(kProbe));
        QVariant argument;
        try {
            if (access == QLatin1String("get"))
                probe.get(member);
            else if (access == QLatin1String("set"))
                probe.set(member, QStringLiteral("x"));
            else
                probe.call(member, argument);
            QFAIL("the component's error was lost");
        } catch (const Error &error) {
            QCOMPARE(error.message(), message);
            // The message is the place, a colon and the component's own text, while the
            // description is that text alone. Everything after the first ": " in "Test.Probe.Fail:
            // boom" is "boom".
            QCOMPARE(error.description(), message.section(QStringLiteral(": "), 1));
        }
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAutomation)
#include "test_automation.moc"
