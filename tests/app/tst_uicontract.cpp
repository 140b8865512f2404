#include "FakeMainController.h"
#include "MainController.h"
#include "TestDataHome.h"

#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMetaType>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// One member of the published interface, in the notation of ui_contract.txt.
struct ContractLine
{
    QString kind;      // signal, slot, invokable, property
    QString signature; // name(Type name, ...) or the property's name
    QString result;    // result type, or "Type notify signal" for a property
    QString status;    // "", "pending" or "issue N"
    QString replaces;  // "<kind> <signature>" of the first-section member a fix replaced
    // Counted from 1 for lines read from the file; stays 0 for members built from a meta-object.
    int lineNumber = 0;

    // Identity of a member. Parameter names are part of it, so a renamed parameter makes a
    // different key. The result is left out, which lets a changed result be reported as such
    // instead of as one member missing and another extra.
    QString key() const { return kind + QLatin1Char(' ') + signature; }
    QString text() const { return key() + QStringLiteral(" -> ") + result; }
};

// Both lists keep the order of the file. When error is set, they hold only what was read before
// the offending line, so error has to be checked first.
struct Contract
{
    QList<ContractLine> transcribed;
    QList<ContractLine> fixes;
    QString error;
};

// Reads the file in one pass and stops at the first line it cannot accept, naming it in error. A
// member line has three to five columns split at '|': kind, signature, result, then optionally
// status and replacement.
Contract readContract(const QString &path)
{
    Contract c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        c.error = QStringLiteral("cannot open ") + path;
        return c;
    }
    // Points at the list being filled. It stays null until a section heading is met, which makes a
    // member line above the first heading malformed.
    QList<ContractLine> *section = nullptr;
    int number = 0;
    while (!f.atEnd()) {
        // Blank and comment lines count too, so the number in a message is the line's real
        // position in the file.
        ++number;
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1String("[transcribed]")) {
            section = &c.transcribed;
            continue;
        }
        if (line == QLatin1String("[fixes]")) {
            section = &c.fixes;
            continue;
        }
        const QStringList cols = line.split(QLatin1Char('|'));
        if (!section || cols.size() < 3 || cols.size() > 5) {
            c.error = QStringLiteral("line %1 malformed: %2").arg(number).arg(line);
            return c;
        }
        ContractLine m;
        m.kind = cols[0].trimmed();
        m.signature = cols[1].trimmed();
        m.result = cols[2].trimmed();
        m.status = cols.size() > 3 ? cols[3].trimmed() : QString();
        if (cols.size() > 4) {
            m.replaces = cols[4].trimmed();
            if (!m.replaces.startsWith(QLatin1String("replaces "))) {
                c.error = QStringLiteral("line %1: fifth column must start with \"replaces\"").arg(number);
                return c;
            }
            // "replaces " is nine characters long: "replaces invokable gone(int a)" becomes
            // "invokable gone(int a)", the form key() returns, so the two can be compared
            // directly.
            m.replaces = m.replaces.mid(9).trimmed();
        }
        m.lineNumber = number;
        // The kinds a contract may name. publishedMembers also produces "public-slot",
        // "writable-property" and "constructor"; since these cannot be listed here, a controller
        // member of such a kind always shows up as a difference.
        static const QStringList kinds = {"signal", "slot", "invokable", "property"};
        // Has to come before the general check, because "removed" is not in kinds. A removal in
        // the transcribed section, or one with a fifth column, skips this branch and is rejected
        // there.
        if (m.kind == QLatin1String("removed") && section == &c.fixes && m.replaces.isEmpty()) {
            // "removed | <kind> <signature> | - | issue N": a transcribed member taken away.
            const QString removedKind = m.signature.section(QLatin1Char(' '), 0, 0);
            // The issue number must be 2 or more without a leading zero: "issue 9" and "issue 10"
            // pass, "issue 1" and "issue 09" do not.
            if (!kinds.contains(removedKind) || m.result != QLatin1String("-") ||
                !QRegularExpression(QStringLiteral("^issue ([2-9]|[1-9][0-9]+)$")).match(m.status).hasMatch()) {
                c.error = QStringLiteral("line %1 malformed: %2").arg(number).arg(line);
                return c;
            }
            // The signature of a removal keeps the kind in front, as in "invokable gone(int a)",
            // so it already equals the key of the member it takes away.
            section->append(m);
            continue;
        }
        // The status rule depends on the section: a transcribed line may be blank or "pending",
        // while a fix must name its issue.
        const bool statusOk =
            section == &c.transcribed
                ? (m.status.isEmpty() || m.status == QLatin1String("pending"))
                : QRegularExpression(QStringLiteral("^issue ([2-9]|[1-9][0-9]+)$")).match(m.status).hasMatch();
        if (!kinds.contains(m.kind) || !statusOk || (section == &c.transcribed && !m.replaces.isEmpty())) {
            c.error = QStringLiteral("line %1 malformed: %2").arg(number).arg(line);
            return c;
        }
        section->append(m);
    }
    return c;
}

// The members MainController itself publishes (QObject's are left out by the offsets).
QList<ContractLine> publishedMembers(const QMetaObject &mo)
{
    // Works for any class, since the offsets skip whatever is inherited. A method with default
    // arguments appears once for each form it can be called in, and each form becomes a line of
    // its own.
    QList<ContractLine> out;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        ContractLine l;
        switch (m.methodType()) {
        case QMetaMethod::Signal:
            l.kind = QStringLiteral("signal");
            break;
        case QMetaMethod::Slot:
            // The documents never reach a slot: every slot is private.
            l.kind = m.access() == QMetaMethod::Private ? QStringLiteral("slot") : QStringLiteral("public-slot");
            break;
        case QMetaMethod::Method:
            l.kind = QStringLiteral("invokable");
            break;
        default:
            l.kind = QStringLiteral("constructor");
        }
        // Builds "Type name" pairs in the contract's notation. An unnamed parameter leaves the
        // space behind its type, as in "f(int )", and the keys are compared with that space in
        // them.
        QStringList params;
        const QList<QByteArray> types = m.parameterTypes();
        const QList<QByteArray> names = m.parameterNames();
        for (int p = 0; p < types.size(); ++p)
            params << QString::fromLatin1(types[p] + ' ' + names.value(p));
        l.signature =
            QString::fromLatin1(m.name()) + QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
        l.result = QString::fromLatin1(m.typeName());
        out << l;
    }
    // A property's result joins its type and notify signal, for example "int notify
    // statusValueChanged", with "-" where there is no signal. A change in either part therefore
    // counts as a changed result.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        const QMetaProperty p = mo.property(i);
        ContractLine l;
        l.kind = p.isWritable() ? QStringLiteral("writable-property") : QStringLiteral("property");
        l.signature = QString::fromLatin1(p.name());
        l.result = QString::fromLatin1(p.typeName()) + QStringLiteral(" notify ") +
                   (p.hasNotifySignal() ? QString::fromLatin1(p.notifySignal().name()) : QStringLiteral("-"));
        out << l;
    }
    return out;
}

// The members of the objects the controller publishes as constant properties and the contract
// lists under the property's name ("deviceState.serialNumber"), in that form.
QList<ContractLine> publishedObjectMembers(const QMetaObject &mo, const QList<ContractLine> &contract)
{
    // Collects what stands before the first dot, so "deviceState.serialNumber" gives
    // "deviceState". Only objects the contract mentions this way are opened up; the set keeps each
    // from being expanded more than once.
    QSet<QString> names;
    for (const ContractLine &l : contract) {
        const int dot = l.signature.indexOf(QLatin1Char('.'));
        if (dot > 0)
            names.insert(l.signature.left(dot));
    }
    QList<ContractLine> out;
    for (const QString &name : names) {
        // For a property holding a pointer to a QObject class, the meta type yields that class's
        // static meta-object, so no instance is needed. Other property types yield null.
        const int index = mo.indexOfProperty(name.toLatin1().constData());
        const QMetaObject *object = index < 0 ? nullptr : mo.property(index).metaType().metaObject();
        if (!object)
            continue; // "listed, not published" says it
        // Taken by value because the signature is rewritten with the property's name in front. The
        // order of the result follows the set and is not fixed, so callers should match by key.
        for (ContractLine l : publishedMembers(*object)) {
            l.signature = name + QLatin1Char('.') + l.signature;
            out << l;
        }
    }
    return out;
}

// The interface as it stands: the transcription, less what fixes replaced, plus the fixes.
QList<ContractLine> effectiveContract(const Contract &c, QStringList *errors)
{
    // Works on a copy, so the loaded contract stays as it was for the other tests.
    QList<ContractLine> out = c.transcribed;
    // Held back until all fixes are handled. Targets are thus looked up among transcribed members
    // only, and a fix cannot replace or remove what another fix adds.
    QList<ContractLine> added;
    for (const ContractLine &fix : c.fixes) {
        const bool removal = fix.kind == QLatin1String("removed");
        if (!removal)
            added << fix;
        // A removal carries its target in the signature, a replacement in the fifth column. A fix
        // with neither is simply a new member.
        const QString target = removal ? fix.signature : fix.replaces;
        if (target.isEmpty())
            continue;
        // The match is erased, so a second fix aimed at the same member no longer finds it and is
        // reported. Errors are collected and the loop goes on, which shows all of them in one run.
        const auto it = std::find_if(out.begin(), out.end(), [&](const ContractLine &l) { return l.key() == target; });
        if (it == out.end())
            *errors << QStringLiteral("line %1 %2 an unlisted member: %3")
                           .arg(fix.lineNumber)
                           .arg(removal ? QStringLiteral("removes") : QStringLiteral("replaces"), target);
        else
            out.erase(it);
    }
    out << added;
    return out;
}

QString memberName(const ContractLine &l)
{
    // A property has no bracket; indexOf then gives -1, and left(-1) returns the whole string,
    // which is the name wanted.
    return l.signature.left(l.signature.indexOf(QLatin1Char('(')));
}

// A signature with its parameter names left out: "name(int, QString)".
QString typesOnly(const QString &signature)
{
    // Without a bracket the text is a property name and is returned unchanged.
    const int open = signature.indexOf(QLatin1Char('('));
    if (open < 0)
        return signature;
    QStringList types;
    const QString inner = signature.mid(open + 1, signature.lastIndexOf(QLatin1Char(')')) - open - 1);
    // A comma ends a parameter and the first space ends its type: "helper(int a, QString b)"
    // becomes "helper(int, QString)". Both sides of a comparison are cut the same way.
    for (const QString &param : inner.split(QLatin1Char(','), Qt::SkipEmptyParts))
        types << param.trimmed().section(QLatin1Char(' '), 0, 0);
    return signature.left(open) + QLatin1Char('(') + types.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// What a stand-in publishes that the interface does not have in that form. Members under a
// name of the interface must match one of its lines of that name in kind, parameter types and
// result (a property: type and notify signal; it may be writable); any other member must be
// one of the stand-in's own test controls, and every control must exist.
QStringList fakeDifferences(const QMetaObject &mo, const QStringList &controls, const QList<ContractLine> &contract)
{
    QStringList errors;
    // A multi-hash, because overloads share a name and each of their lines must remain a
    // candidate.
    QMultiHash<QString, ContractLine> byName;
    for (const ContractLine &l : contract)
        byName.insert(memberName(l), l);
    QSet<QString> seen;
    for (ContractLine l : publishedMembers(mo)) {
        const QString name = memberName(l);
        seen.insert(name);
        if (!byName.contains(name)) {
            if (!controls.contains(name))
                errors << QStringLiteral("not in the interface nor a test control: ") + l.text();
            continue;
        }
        // No skip here: the member is still compared with the interface below, so one member can
        // give two messages.
        if (controls.contains(name))
            errors << QStringLiteral("a test control under an interface name: ") + name;
        if (l.kind == QLatin1String("writable-property"))
            l.kind = QStringLiteral("property");
        QStringList listed;
        bool found = false;
        for (const ContractLine &c : byName.values(name)) {
            listed << c.text();
            found =
                found || (c.kind == l.kind && typesOnly(c.signature) == typesOnly(l.signature) && c.result == l.result);
        }
        if (!found)
            errors << QStringLiteral("%1 differs from the interface: %2").arg(l.text(), listed.join(" / "));
    }
    // Catches entries left in the control list after the member itself was renamed or deleted.
    for (const QString &control : controls)
        if (!seen.contains(control))
            errors << QStringLiteral("test control not published: ") + control;
    return errors;
}

// Global because a Qt message handler is a plain function with no object to carry state. Tests
// clear it before installing captureLog.
QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;

// Keeps each message and passes it on to the handler that was active before, so the test output
// still shows it.
void captureLog(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    g_log << msg;
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
}

} // namespace

// A stand-in that has drifted from the interface, one fault a member.
class DriftedFake : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int bluetoothStatus MEMBER m_status NOTIFY statusValueChanged)
    Q_PROPERTY(QStringList calls MEMBER m_calls CONSTANT)
    Q_PROPERTY(QString pairedDevicesList MEMBER m_list NOTIFY pairedDevicesListChanged)

public:
    // The bodies stay empty since only the static meta-object is read; the tests create no
    // instance of this class.
    Q_INVOKABLE void dbDeleteRecord(int patientId, QString serialNumber, int resetIndex)
    {
        Q_UNUSED(patientId)
        Q_UNUSED(serialNumber)
        Q_UNUSED(resetIndex)
    }
    // Matches the interface: fakeCheckFindsEachDifference expects no message for it, and its exact
    // count would fail if one appeared.
    Q_INVOKABLE void connectToDevice(QString address) { Q_UNUSED(address) }
    Q_INVOKABLE void helper() {}

signals:
    // Causes two messages: bluetoothStatus differs because of its notify signal, and the signal
    // itself is unknown to the interface.
    void statusValueChanged();
    // The property pairedDevicesList passes because only the notify signal's name is compared
    // there. The signal, checked as a member in its own right, is reported as differing.
    void pairedDevicesListChanged();

private:
    int m_status = 0;
    QStringList m_calls;
    QString m_list;
};

// QtTest runs the private slots in the order they are declared, with initTestCase first.
class TstUiContract : public QObject
{
    Q_OBJECT

    Contract m_contract;

private slots:
    void initTestCase()
    {
        // If the file is not found the path is empty, readContract reports that it cannot open it,
        // and the failure here keeps the other tests from running without a contract.
        m_contract = readContract(QFINDTESTDATA("ui_contract.txt"));
        QVERIFY2(m_contract.error.isEmpty(), qPrintable(m_contract.error));
    }

    // The transcription is checked by the counts the interface is known to have.
    void transcriptionCounts()
    {
        QMap<QString, int> counts;
        QSet<QString> keys;
        // Keys must be unique within the transcription; otherwise a repeated line could make up
        // for a forgotten one and leave the totals right.
        for (const ContractLine &l : m_contract.transcribed) {
            ++counts[l.kind];
            QVERIFY2(!keys.contains(l.key()), qPrintable(QStringLiteral("listed twice: ") + l.key()));
            keys.insert(l.key());
        }
        // The four totals cover the transcribed section alone, 250 members together. Entries under
        // [fixes] do not alter them, so a change of the interface recorded there leaves these
        // numbers as they are.
        QCOMPARE(counts.value(QStringLiteral("signal")), 56);
        QCOMPARE(counts.value(QStringLiteral("slot")), 90);
        QCOMPARE(counts.value(QStringLiteral("invokable")), 101);
        QCOMPARE(counts.value(QStringLiteral("property")), 3);
    }

    void metaObjectMatchesContractBothWays()
    {
        // Also receives the errors of effectiveContract, so a fix that names an unlisted member
        // fails this test.
        QStringList errors;
        const QList<ContractLine> expected = effectiveContract(m_contract, &errors);
        const QList<ContractLine> published = publishedMembers(MainController::staticMetaObject) +
                                              publishedObjectMembers(MainController::staticMetaObject, expected);

        QHash<QString, ContractLine> publishedByKey;
        for (const ContractLine &l : published) {
            if (publishedByKey.contains(l.key()))
                errors << QStringLiteral("published twice: ") + l.key();
            publishedByKey.insert(l.key(), l);
        }
        QSet<QString> expectedKeys;
        for (const ContractLine &l : expected) {
            // Finds, among others, a fix that adds a member still present in the transcription
            // because the fix does not say it replaces it.
            if (expectedKeys.contains(l.key()))
                errors << QStringLiteral("listed twice: ") + l.key();
            expectedKeys.insert(l.key());
            const auto it = publishedByKey.constFind(l.key());
            if (it == publishedByKey.constEnd())
                errors << QStringLiteral("listed, not published: ") + l.text();
            else if (it->result != l.result)
                errors << QStringLiteral("result differs: %1 (listed %2, published %3)")
                              .arg(l.key(), l.result, it->result);
        }
        // The other direction: whatever the loop above did not account for is published without
        // being in the contract.
        for (const ContractLine &l : published) {
            if (!expectedKeys.contains(l.key()))
                errors << QStringLiteral("published, not listed: ") + l.text();
        }
        // Each difference is printed first because QVERIFY2 ends the test with a single message,
        // which only gives their number.
        for (const QString &e : std::as_const(errors))
            qWarning().noquote() << e;
        QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("%1 differences, listed above").arg(errors.size())));
    }

    // The QML tests' stand-in publishes the controller's members in their published form.
    void fakeControllerMatchesContract()
    {
        QStringList errors;
        const QList<ContractLine> contract = effectiveContract(m_contract, &errors);
        errors << fakeDifferences(FakeMainController::staticMetaObject, FakeMainController::testControls(), contract);
        for (const QString &e : std::as_const(errors))
            qWarning().noquote() << e;
        QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("%1 differences, listed above").arg(errors.size())));
    }

    // The faults a stand-in drifts into are each found: a missing argument, another result,
    // another notify signal, an unlisted member, a stale control.
    void fakeCheckFindsEachDifference()
    {
        // Contract errors are ignored here; metaObjectMatchesContractBothWays already fails on
        // them.
        QStringList dummy;
        const QList<ContractLine> contract = effectiveContract(m_contract, &dummy);
        // "calls" is a control the class does publish and must give no message; "gone" is one it
        // does not.
        const QStringList errors =
            fakeDifferences(DriftedFake::staticMetaObject, {QStringLiteral("calls"), QStringLiteral("gone")}, contract);
        // Only the beginnings are compared, as the rest of a "differs" message quotes the
        // contract's own lines.
        const QStringList expected = {
            QStringLiteral("property bluetoothStatus -> int notify statusValueChanged differs"),
            QStringLiteral("signal pairedDevicesListChanged() -> void differs"),
            QStringLiteral("invokable dbDeleteRecord(int patientId, QString serialNumber, int resetIndex) -> void "
                           "differs"),
            QStringLiteral("not in the interface nor a test control: signal statusValueChanged() -> void"),
            QStringLiteral("not in the interface nor a test control: invokable helper() -> void"),
            QStringLiteral("test control not published: gone"),
        };
        for (const QString &e : expected)
            QVERIFY2(std::any_of(errors.begin(), errors.end(), [&](const QString &got) { return got.startsWith(e); }),
                     qPrintable(e + QStringLiteral("\n got: ") + errors.join(QStringLiteral("\n      "))));
        // Together with the loop above, equal sizes mean there is no further message, so the
        // members that are right are not reported.
        QCOMPARE(errors.size(), expected.size());
    }

    // A removal takes its member out of the interface; one naming no listed member, or of another
    // form, is an error.
    void removedLinesTakeMembersAway()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("contract.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write("[transcribed]\n"
                "invokable | kept() | void\n"
                "invokable | gone(int a) | void\n"
                "[fixes]\n"
                "removed   | invokable gone(int a) | - | issue 9\n"
                "removed   | invokable never() | - | issue 9\n");
        // Closing writes the buffered text out before readContract opens the same path.
        f.close();
        const Contract c = readContract(path);
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        QStringList errors;
        QStringList keys;
        for (const ContractLine &l : effectiveContract(c, &errors))
            keys << l.key();
        QCOMPARE(keys, QStringList{QStringLiteral("invokable kept()")});
        QCOMPARE(errors, QStringList{QStringLiteral("line 6 removes an unlisted member: invokable never()")});

        // Opening for writing alone truncates the file, so nothing of the first contract remains.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write("[transcribed]\ninvokable | kept() | void\n[fixes]\nremoved   | kept() | - | issue 9\n");
        f.close();
        QVERIFY(readContract(path).error.startsWith(QLatin1String("line 4 malformed")));
    }

    // Nothing is forgotten: the members still waiting for their behaviour, for the record.
    void printsPendingList()
    {
        QStringList pending;
        // Fixes carry "issue N" as their status, so only transcribed members that no fix has
        // replaced or removed can be pending.
        for (const ContractLine &l : effectiveContract(m_contract, &pending))
            if (l.status == QLatin1String("pending"))
                pending << l.key();
        // Only logged; no assertion depends on how long the list is.
        qInfo().noquote() << "Pending members of MainController:" << pending.size();
        for (const QString &p : std::as_const(pending))
            qInfo().noquote() << "  pending:" << p;
    }

    // Published slots whose work lives in the job classes reach those jobs when called by name,
    // and the jobs' signals come out of the controller under the published names.
    void publishedSlotsReachTheirJobs()
    {
        // Declared before the controller, so it is set up first and outlives it.
        TestDataHome home;
        MainController c;
        // Calling through the meta-object reaches private slots as well. The direct connection
        // runs the slot before the call returns, so the spies can be read at once, and false means
        // no method fits the name and arguments.
        auto call = [&c](const char *name, QGenericArgument a = QGenericArgument(),
                         QGenericArgument b = QGenericArgument()) {
            return QMetaObject::invokeMethod(&c, name, Qt::DirectConnection, a, b);
        };

        // Database hashes: the first hash is new, the same one again after updateDbHash is not.
        QSignalSpy send(&c, &MainController::sendDatabaseToUploadToApiCtl);
        QSignalSpy same(&c, &MainController::sameDatabasesDetected);
        const QJsonArray records{QJsonObject{{QStringLiteral("id"), 1}}};
        QVERIFY(call("compareDbHashes", Q_ARG(QJsonArray, records), Q_ARG(QString, QStringLiteral("h1"))));
        QCOMPARE(send.count(), 1);
        // takeFirst also empties the spy, which is why the count after "h2" is again 1 and not 2.
        QCOMPARE(send.takeFirst().at(0).toJsonArray(), records);
        QVERIFY(call("updateDbHash"));
        // "h1" now equals the hash kept by updateDbHash and is answered with
        // sameDatabasesDetected; "h2" differs and asks for an upload again.
        QVERIFY(call("compareDbHashes", Q_ARG(QJsonArray, records), Q_ARG(QString, QStringLiteral("h1"))));
        QCOMPARE(same.count(), 1);
        QVERIFY(call("compareDbHashes", Q_ARG(QJsonArray, records), Q_ARG(QString, QStringLiteral("h2"))));
        QCOMPARE(send.count(), 1);

        // Version checks of the application and translation jobs.
        QSignalSpy app(&c, &MainController::appAvailable);
        QVERIFY(
            call("checkAppVersion", Q_ARG(QString, QStringLiteral("999.0.0")), Q_ARG(QString, QStringLiteral("n"))));
        QCOMPARE(app.count(), 1);
        QCOMPARE(app.takeFirst().at(0).toString(), QStringLiteral("999.0.0"));
        QSignalSpy getLanguage(&c, &MainController::getLanguage);
        QVERIFY(call("checkLanguageVersion", Q_ARG(QString, QStringLiteral("99.0"))));
        QCOMPARE(getLanguage.count(), 1);

        // Language validation is stored in the settings and answered.
        QSignalSpy validation(&c, &MainController::getLanguageValidationConfigurationResults);
        const QJsonObject spanishValid{{QStringLiteral("ES"), true}};
        QVERIFY(call("languageValidationAvailable", Q_ARG(QJsonObject, spanishValid)));
        QCOMPARE(validation.count(), 1);
        // The entry "ES": true must arrive in the settings as 1 at index 1.
        QCOMPARE(c.settings().languageValidation.at(1), 1);

        // Both eyes' report images done: the report's start.
        QSignalSpy start(&c, &MainController::pdfReportStart);
        QVERIFY(call("ODDetailedResultFinished"));
        // One eye alone must not start the report; the signal is due only after the second has
        // finished.
        QCOMPARE(start.count(), 0);
        QVERIFY(call("OSDetailedResultFinished"));
        QCOMPARE(start.count(), 1);

        // With nothing running, the job releases change nothing and log no stub line.
        g_log.clear();
        // Captures just the calls up to the restoring line, so earlier messages cannot affect the
        // check.
        g_previousHandler = qInstallMessageHandler(captureLog);
        for (const char *name : {"deleteAppApiCtl", "deleteLangApiCtl", "deleteTechnicalSupportApiCtl",
                                 "deleteUploadPatientDbCtl", "deleteDbUploadDbWriterCtl", "deleteDbUploadDbReaderCtl",
                                 "deleteDetailedResultsCtl", "deleteDetailedResultsCtlOD", "deleteDetailedResultsCtlOS",
                                 "deleteGeneratePdfReportCtl", "bothEyesDetailedResultFinished"})
            QVERIFY2(call(name), name);
        QVERIFY(call("onPdfGenerationCompleted", Q_ARG(bool, true)));
        // Restored before the checks, so that their own output is not collected.
        qInstallMessageHandler(g_previousHandler);
        QVERIFY2(!g_log.join(QLatin1Char('\n')).contains(QStringLiteral("not built yet")),
                 qPrintable(g_log.join('\n')));
        // Still the one start from above: neither the releases nor bothEyesDetailedResultFinished
        // may start a second report.
        QCOMPARE(start.count(), 1);
    }

    // Every pending slot and invokable answers with an empty value and says so once, by name;
    // nothing is faked as working.
    void pendingBodiesReturnEmptyAndLogOnce()
    {
        TestDataHome home;
        MainController controller;
        const QMetaObject &mo = MainController::staticMetaObject;
        QStringList errors;
        QStringList errorsDummy;
        // Names that have already logged, kept across all members because overloads share one
        // line.
        QSet<QString> logged;
        for (const ContractLine &l : effectiveContract(m_contract, &errorsDummy)) {
            // Pending signals and properties have no body to call, so they are passed over.
            if (l.status != QLatin1String("pending") || (l.kind != "slot" && l.kind != "invokable"))
                continue;
            int index = -1;
            // Rebuilds each signature with its parameter names, as publishedMembers does, because
            // the contract's text includes them and Qt's own lookup by signature does not.
            for (int i = mo.methodOffset(); i < mo.methodCount() && index < 0; ++i) {
                const QMetaMethod m = mo.method(i);
                QStringList params;
                const QList<QByteArray> types = m.parameterTypes();
                for (int p = 0; p < types.size(); ++p)
                    params << QString::fromLatin1(types[p] + ' ' + m.parameterNames().value(p));
                if (QString::fromLatin1(m.name()) + '(' + params.join(", ") + ')' == l.signature)
                    index = i;
            }
            // Noted and skipped, so that the remaining pending members are still tried.
            if (index < 0) {
                errors << QStringLiteral("not published: ") + l.key();
                continue;
            }
            const QMetaMethod m = mo.method(index);
            const QString name = QString::fromLatin1(m.name());
            // The count below compares whole messages, so the logged text must equal this exactly.
            const QString expectedLine = QStringLiteral("[Main Controller] %1 not built yet").arg(name);

            // Arguments: default values of each type (null pointers for the out-parameters).
            std::vector<void *> storage;
            const QList<QByteArray> typeNames = m.parameterTypes();
            // Ten is the most arguments invoke accepts here. Entries beyond the method's own
            // parameters stay empty and are ignored.
            QGenericArgument args[10];
            for (int p = 0; p < m.parameterCount(); ++p) {
                storage.push_back(m.parameterMetaType(p).create());
                // QGenericArgument keeps only pointers, so typeNames and storage must both stay
                // alive until the second round is over.
                args[p] = QGenericArgument(typeNames.at(p).constData(), storage.back());
            }
            // A void method gets no buffer and is invoked with an empty return argument.
            const QMetaType rt = m.returnMetaType();
            void *ret = rt.isValid() && rt.id() != QMetaType::Void ? rt.create() : nullptr;

            // The first round may log the line, the second must stay silent. For an overload whose
            // name was logged earlier, both rounds expect 0.
            for (int round = 0; round < 2; ++round) {
                g_log.clear();
                g_previousHandler = qInstallMessageHandler(captureLog);
                const bool ok =
                    m.invoke(&controller, Qt::DirectConnection,
                             ret ? QGenericReturnArgument(m.typeName(), ret) : QGenericReturnArgument(), args[0],
                             args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8], args[9]);
                // Put back right after each call, so only messages sent during the call are
                // counted.
                qInstallMessageHandler(g_previousHandler);
                if (!ok)
                    errors << QStringLiteral("cannot invoke ") + l.key();
                // Once a name: overloads and default-argument forms share one line.
                const int expectedCount = round == 0 && !logged.contains(name) ? 1 : 0;
                logged.insert(name);
                if (g_log.count(expectedLine) != expectedCount)
                    errors << QStringLiteral("%1: call %2 logged %3 times \"%4\"")
                                  .arg(l.key())
                                  .arg(round + 1)
                                  .arg(g_log.count(expectedLine))
                                  .arg(expectedLine);
            }
            if (ret) {
                // The variant holds its own copy of the result, so the buffer can be destroyed
                // afterwards. A variant made from a null pointer holds the type's default value,
                // which is what "empty" means here.
                const QVariant v(rt, ret);
                const QVariant empty(rt, nullptr);
                if (v != empty)
                    errors << QStringLiteral("%1 returned %2, not an empty value").arg(l.key(), v.toString());
                rt.destroy(ret);
            }
            // Each argument is released through the meta type that created it, and only after both
            // rounds have used it.
            for (int p = 0; p < m.parameterCount(); ++p)
                m.parameterMetaType(p).destroy(storage[p]);
        }
        for (const QString &e : std::as_const(errors))
            qWarning().noquote() << e;
        QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("%1 differences, listed above").arg(errors.size())));
    }
};

// Creates the application object and runs the tests. The include after it brings in the generated
// meta-object code, needed because the Q_OBJECT classes are declared in this source file and not
// in a header.
QTEST_MAIN(TstUiContract)
#include "tst_uicontract.moc"
