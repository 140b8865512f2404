/*
 * Builds one table of patient fields and derives the rest from it: the column lists, the lookups
 * by interface name or by column, and the keyed map of a stored row. The table's order is the
 * order columns() and encipheredColumns() return, so moving an entry moves its columns in both.
 * keyed() walks the same table and converts each field by its kind, with helpers for addresses,
 * prescriptions and flags. Prescription column names are put together from a prefix, a quantity
 * and an eye, and prescriptionCell() takes them apart again, so the two must agree on the naming.
 */
#include "PatientFields.h"

#include <QHash>

namespace {

// The index is the row of the prescription table, and the entries from 6 on get a third column for
// both eyes. Inserting or reordering shifts the rows and the Bino columns alike, and the loops
// over this array count to 8.
const char *const quantities[] = {"sphere", "cylinder", "axis", "se", "add", "prism", "va_near", "va_far"};

QList<PatientFields::Field> makeFields()
{
    using K = PatientFields::Kind;
    QList<PatientFields::Field> f;
    // key, kind, columns, enciphered.
    const auto add = [&f](const char *key, K kind, const QStringList &columns, bool enciphered) {
        f.append({QLatin1String(key), kind, columns, enciphered});
    };
    const auto one = [](const char *column) {
        return QStringList{QLatin1String(column)};
    };
    add("studyID", K::StudyId, one("study_ID"), true);
    add("patientName", K::Name, one("patient_name"), true);
    // The empty key keeps this column in the column lists while field() does not find it; keyed()
    // passes over it by its kind.
    add("", K::Stamp, one("last_datetime"), false);
    add("patientBirthday", K::Text, one("patient_birthday"), true);
    add("patientGender", K::Text, one("patient_gender"), false);
    add("patientEthnicity", K::Text, one("patient_ethnicity"), true);
    add("patientOccupation", K::Text, one("patient_occupation"), true);
    add("patientStudentCurrentGrade", K::Text, one("patient_student_current_grade"), true);
    add("patientAcademicQualification", K::Text, one("patient_academic_qualification"), true);
    add("patientPhone", K::Text, one("patient_phone"), true);
    add("patientEmail", K::Text, one("patient_email"), true);
    // The country column repeats the address's last entry.
    add("patientAddress", K::Address, {QStringLiteral("patient_address"), QStringLiteral("country")}, true);
    add("organizationName", K::Text, one("organization_name"), true);
    add("organizationSite", K::Text, one("organization_site"), true);
    add("currentGlasses", K::Prescription, PatientFields::prescriptionColumns(QStringLiteral("glasses")), false);
    add("subjectiveRefraction", K::Prescription, PatientFields::prescriptionColumns(QStringLiteral("subjective")),
        false);
    // keyed() takes these by position, 0 for OD, 1 for OS and 2 for Bino, so their order matters.
    add("uncorrectedVa", K::VaTriple,
        {QStringLiteral("uncorrected_va_right"), QStringLiteral("uncorrected_va_left"),
         QStringLiteral("uncorrected_va_bino")},
        false);
    add("eyeHealthConditions", K::Conditions, one("eye_health_conditions"), false);
    add("otherEyeHealthConditions", K::Text, one("other_eye_health_conditions"), false);
    add("correctionGiven", K::Flag, one("correction_given"), false);
    add("additionalComments", K::Text, one("additional_comments"), true);
    return f;
}

// Whether JavaScript's parseInt(text, 10) gives 1: leading blanks, a sign, then the digits up
// to the first other character.
bool parsesToOne(const QString &text)
{
    qsizetype i = 0;
    // QChar::isSpace() accepts U+0085, which is no white space to JavaScript, and refuses U+FEFF,
    // which is; both are therefore handled apart.
    while (i < text.size() && ((text.at(i).isSpace() && text.at(i) != QChar(0x85)) || text.at(i) == QChar(0xFEFF)))
        ++i;
    // A plus sign is skipped. After a minus the number cannot be 1, so the answer is settled at
    // once.
    if (i < text.size() && text.at(i) == QLatin1Char('+'))
        ++i;
    else if (i < text.size() && text.at(i) == QLatin1Char('-'))
        return false;
    qsizetype start = i;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
    // Without a digit, as in "" or "yes", parseInt gives NaN, which is not 1.
    if (i == start)
        return false;
    // Leading zeros count for nothing: "001" is 1.
    while (start < i - 1 && text.at(start) == QLatin1Char('0'))
        ++start;
    // One digit must be left and it must be 1: " +01x" comes down to "1" and is true, "10" keeps
    // two digits and is false. The loop above spares the last digit, so "0" arrives here as "0".
    return i - start == 1 && text.at(start) == QLatin1Char('1');
}

// Splits the stored text into the five named entries by position. Without a patient each entry is
// "-"; with one, a missing part is an empty string and parts after the fifth are dropped. "a;b"
// gives AddressLine1 "a", AddressLine2 "b" and three empty entries.
QVariantMap address(const QString &text, bool has)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    QVariantMap m;
    int i = 0;
    for (const char *name : {"AddressLine1", "AddressLine2", "PostalCode", "City", "Country"}) {
        m.insert(QLatin1String(name), !has ? QStringLiteral("-") : i < parts.size() ? parts.at(i) : QString());
        ++i;
    }
    return m;
}

// A value never entered (NULL or "") reads "-", the mark of an empty cell.
QVariantList prescriptionRows(const QVariantMap &row, const QStringList &columns)
{
    // All eight maps exist from the start, so a row's position is its quantity. Only rows with a
    // Bino column get a Bino entry.
    QList<QVariantMap> rows(8);
    for (const QString &column : columns) {
        int at = 0;
        QString eye;
        PatientFields::prescriptionCell(column, &at, &eye);
        const QString text = row.value(column).toString();
        rows[at].insert(eye, text.isEmpty() ? QStringLiteral("-") : text);
    }
    QVariantList out;
    for (const QVariantMap &r : rows)
        out << r;
    return out;
}

} // namespace

const QList<PatientFields::Field> &PatientFields::fields()
{
    // Built on the first call and constant from then on, so the pointers field() and
    // fieldOfColumn() hand out into it stay valid.
    static const QList<Field> table = makeFields();
    return table;
}

const PatientFields::Field *PatientFields::field(const QString &key)
{
    // The stamp's entry has an empty key and would be found by a search for "".
    if (key.isEmpty())
        return nullptr;
    for (const Field &f : fields()) {
        if (f.key == key)
            return &f;
    }
    return nullptr;
}

const PatientFields::Field *PatientFields::fieldOfColumn(const QString &column)
{
    // Each column of a field leads to the same entry, so "country" finds the address just as
    // "patient_address" does.
    static const QHash<QString, const Field *> byColumn = [] {
        QHash<QString, const Field *> h;
        for (const Field &f : fields()) {
            for (const QString &c : f.columns)
                h.insert(c, &f);
        }
        return h;
    }();
    return byColumn.value(column, nullptr);
}

QStringList PatientFields::columns()
{
    QStringList out;
    for (const Field &f : fields())
        out << f.columns;
    return out;
}

QStringList PatientFields::encipheredColumns()
{
    QStringList out;
    for (const Field &f : fields()) {
        if (f.enciphered)
            out << f.columns;
    }
    return out;
}

QStringList PatientFields::conditionKeys()
{
    // keyed() looks for exactly these spellings in the stored text, so a renamed key would no
    // longer find what existing rows hold.
    return {QStringLiteral("Cataracts"),      QStringLiteral("CornealInflammation"),
            QStringLiteral("CornealOpacity"), QStringLiteral("DryEye"),
            QStringLiteral("Glaucoma"),       QStringLiteral("HighIOP"),
            QStringLiteral("Keratoconus"),    QStringLiteral("Presbyopia"),
            QStringLiteral("Pterygium"),      QStringLiteral("Strabismus")};
}

// Right and left for each quantity, and Bino for the last two: "glasses" gives
// glasses_sphere_right, glasses_sphere_left and so on up to glasses_va_far_bino, 8 * 2 + 2 = 18
// names.
QStringList PatientFields::prescriptionColumns(const QString &prefix)
{
    QStringList out;
    for (int i = 0; i < 8; ++i) {
        const QString base = QStringLiteral("%1_%2").arg(prefix, QLatin1String(quantities[i]));
        out << base + QStringLiteral("_right") << base + QStringLiteral("_left");
        if (i >= 6)
            out << base + QStringLiteral("_bino");
    }
    return out;
}

void PatientFields::prescriptionCell(const QString &column, int *row, QString *eye)
{
    // The quantity lies between the first and the last underscore, as it may hold one itself:
    // "glasses_va_near_left" gives "va_near" and "left", so row 6 and "OS". The prefix must
    // therefore hold none.
    const qsizetype start = column.indexOf(QLatin1Char('_')) + 1;
    const qsizetype end = column.lastIndexOf(QLatin1Char('_'));
    const QString quantity = column.mid(start, end - start);
    *row = 0;
    // An unknown quantity leaves row 0, and below an unknown suffix counts as Bino, so the name
    // should be one prescriptionColumns() made.
    for (int i = 0; i < 8; ++i) {
        if (quantity == QLatin1String(quantities[i]))
            *row = i;
    }
    const QString suffix = column.mid(end + 1);
    *eye = suffix == QLatin1String("right")  ? QStringLiteral("OD")
           : suffix == QLatin1String("left") ? QStringLiteral("OS")
                                             : QStringLiteral("Bino");
}

QVariantMap PatientFields::keyed(const QVariantMap &row)
{
    // An empty map means no patient, not a patient with blank fields: the address, acuity and
    // prescription cells then read "-", the conditions are an empty list and the flag is false.
    const bool has = !row.isEmpty();
    const auto text = [&row, has](const QString &column) {
        return has ? row.value(column).toString() : QString();
    };
    QVariantMap out;
    for (const Field &f : fields()) {
        const QString first = text(f.columns.first());
        QVariant value;
        switch (f.kind) {
        case Kind::Stamp:
            // Leaves this pass of the loop before the insert below, which would put the stamp
            // under the empty key.
            continue;
        case Kind::StudyId:
            value = first.isEmpty() ? QStringLiteral("-") : first;
            break;
        case Kind::Name:
            value = first == QLatin1String("-") ? QString() : first;
            break;
        case Kind::Text:
            value = first;
            break;
        case Kind::Address:
            value = address(first, has);
            break;
        case Kind::VaTriple:
            // For a stored patient the texts pass unchanged, so an empty one stays empty here,
            // unlike in prescriptionRows().
            value = QVariantMap{{QStringLiteral("OD"), has ? first : QStringLiteral("-")},
                                {QStringLiteral("OS"), has ? text(f.columns.at(1)) : QStringLiteral("-")},
                                {QStringLiteral("Bino"), has ? text(f.columns.at(2)) : QStringLiteral("-")}};
            break;
        case Kind::Conditions: {
            QVariantList rows;
            if (has) {
                // The comparison is exact; unknown parts are ignored.
                const QStringList parts = first.split(QLatin1Char(';'));
                for (const QString &key : conditionKeys())
                    rows << QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("checked"), parts.contains(key)}};
            }
            value = rows;
            break;
        }
        case Kind::Prescription:
            value = prescriptionRows(has ? row : QVariantMap(), f.columns);
            break;
        case Kind::Flag:
            // Read as a number and not compared with "1", so a stored "01" is true as well.
            value = has && parsesToOne(first);
            break;
        }
        out.insert(f.key, value);
    }
    return out;
}
