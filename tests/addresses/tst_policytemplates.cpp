// The Group Policy templates against what the portal reads: every policy
// writes exactly one machine value under the key the portal opens, named
// after one address key, and every address key has exactly one such policy;
// each language's ADML has every string and presentation the ADMX names, and
// quotes each tile's address built in as its example.

#include "addresses/AddressFile.h"
#include "addresses/AddressPolicy.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One policy of the ADMX as readAdmx() collects it: its own attributes at its start tag, the two
// lists from the elements that follow.
struct Policy
{
    QString name;
    QString policyClass;
    QString key;
    QString ownValueName;               // a value the policy itself writes, if any
    QStringList valueNames;             // its elements' values
    // Runs parallel to valueNames: readAdmx() appends to both at once. The order counts, as it is
    // compared with the order of the text boxes.
    QStringList elementIds;
    // Kept as the attribute is written, $(presentation.X), not as the bare id.
    QString presentation;
};

struct Templates
{
    QList<Policy> policies;
    QSet<QString> strings;        // $(string.X) named anywhere
    QSet<QString> presentations;  // $(presentation.X)
    QString error;
};

// A file that cannot be opened reads as empty, which the XML reader then reports as an error, so
// no separate check is made here.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Reads in one pass over the start tags. End tags are not followed: an element with a valueName is
// credited to the policy started last.
Templates readAdmx(const QString &path)
{
    Templates t;
    QXmlStreamReader xml(readAll(path));
    // Anchored at both ends, so only an attribute that is a reference as a whole counts:
    // $(string.X) gives the captures "string" and "X".
    static const QRegularExpression reference(QStringLiteral("^\\$\\((string|presentation)\\.([^)]+)\\)$"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Looks at the attributes of every element, not just policies, since categories and other
        // definitions name strings too.
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            const QRegularExpressionMatch match = reference.match(attribute.value());
            if (match.hasMatch())
                (match.captured(1) == u"string" ? t.strings : t.presentations).insert(match.captured(2));
        }
        // An absent attribute reads as an empty string, which the conditions below take as not
        // given.
        const auto attr = [&xml](const char *name) { return xml.attributes().value(QLatin1String(name)).toString(); };
        if (xml.name() == u"policy") {
            t.policies.append({attr("name"), attr("class"), attr("key"), attr("valueName"), {}, {}, attr("presentation")});
        } else if (!t.policies.isEmpty() && !attr("valueName").isEmpty()) {
            t.policies.last().valueNames.append(attr("valueName"));
            t.policies.last().elementIds.append(attr("id"));
            // An element may name a key of its own, which overrides the policy's. Its value name V
            // then becomes "V under K", so that it no longer equals the address key V and is not
            // counted as writing it.
            if (!attr("key").isEmpty() && attr("key") != t.policies.last().key)
                t.policies.last().valueNames.last() += " under " + attr("key");
        }
    }
    // A parse error ends the loop as well; what was read before it stays in the result.
    if (xml.hasError())
        t.error = xml.errorString();
    return t;
}

// The ids of `element`s in an ADML, and each presentation's textBox refIds.
QSet<QString> admlIds(const QString &path, QLatin1String element, QHash<QString, QStringList> *boxes = nullptr)
{
    QSet<QString> ids;
    QXmlStreamReader xml(readAll(path));
    // The id of the presentation started last, under which the text boxes that follow are filed.
    QString presentation;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == element)
            ids.insert(xml.attributes().value(QLatin1String("id")).toString());
        if (xml.name() == u"presentation")
            presentation = xml.attributes().value(QLatin1String("id")).toString();
        if (boxes && xml.name() == u"textBox")
            (*boxes)[presentation].append(xml.attributes().value(QLatin1String("refId")).toString());
    }
    // On a parse error the ids are replaced by one entry that no reference matches, so a caller
    // that subtracts the set still has its wanted names left over and fails.
    return xml.hasError() ? QSet<QString>{QStringLiteral("unreadable: ") + xml.errorString()} : ids;
}

// Each <string>'s text in an ADML, by id.
QHash<QString, QString> admlTexts(const QString &path)
{
    QHash<QString, QString> texts;
    QXmlStreamReader xml(readAll(path));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"string") {
            // The id has to be taken first: readElementText() moves the reader on to the end tag,
            // where the attributes are gone.
            const QString id = xml.attributes().value(QLatin1String("id")).toString();
            texts.insert(id, xml.readElementText());
        }
    }
    return texts;
}

const QString admx = QStringLiteral(KORIV_POLICY_TEMPLATES "/koriv-portal.admx");

// Shared by both per-language tests, so a language added here is checked by each of them.
void addLanguageRows()
{
    QTest::addColumn<QString>("adml");
    QTest::newRow("fr-FR") << QStringLiteral(KORIV_POLICY_TEMPLATES "/fr-FR/koriv-portal.adml");
    QTest::newRow("en-US") << QStringLiteral(KORIV_POLICY_TEMPLATES "/en-US/koriv-portal.adml");
}

} // namespace

class TestPolicyTemplates : public QObject
{
    Q_OBJECT

private slots:
    void everyPolicyIsOneValueThePortalReads();
    void everyAddressKeyHasOnePolicy();
    void eachLanguageNamesEveryString_data();
    void eachLanguageNamesEveryString();
    void eachExplanationQuotesTheAddressBuiltIn_data();
    void eachExplanationQuotesTheAddressBuiltIn();
};

void TestPolicyTemplates::everyPolicyIsOneValueThePortalReads()
{
    const Templates t = readAdmx(admx);
    QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
    QVERIFY(!t.policies.isEmpty());
    const QString key = QString::fromUtf8(koriv::addresses::policyRegistryKey.data(),
                                          qsizetype(koriv::addresses::policyRegistryKey.size()));
    for (const Policy &policy : t.policies) {
        // The portal reads HKLM alone: a User policy would write to HKCU.
        QCOMPARE(policy.policyClass, QStringLiteral("Machine"));
        QCOMPARE(policy.key, key);
        QVERIFY2(policy.ownValueName.isEmpty(), qPrintable(policy.name + " writes " + policy.ownValueName));
        // Also guards first() below: a failed QCOMPARE leaves the test function, so an empty list
        // never gets there.
        QCOMPARE(policy.valueNames.size(), 1);
        QVERIFY2(koriv::addresses::findTile(policy.valueNames.first().toStdString()),
                 qPrintable(policy.name + " writes " + policy.valueNames.first() + ", which the portal never reads"));
    }
}

void TestPolicyTemplates::everyAddressKeyHasOnePolicy()
{
    const Templates t = readAdmx(admx);
    for (const koriv::addresses::AddressTile &tile : koriv::addresses::addressTiles) {
        const QString key = QString::fromUtf8(tile.key.data(), qsizetype(tile.key.size()));
        // Counts policies by whole value names; none and two both fail. A policy listing the same
        // key twice counts once here, but fails the size check in
        // everyPolicyIsOneValueThePortalReads().
        const auto writes = std::count_if(t.policies.begin(), t.policies.end(),
                                          [&key](const Policy &p) { return p.valueNames.contains(key); });
        QVERIFY2(writes == 1, qPrintable(QString("%1 policies write %2").arg(writes).arg(key)));
    }
}

void TestPolicyTemplates::eachLanguageNamesEveryString_data()
{
    addLanguageRows();
}

void TestPolicyTemplates::eachLanguageNamesEveryString()
{
    QFETCH(QString, adml);
    const Templates t = readAdmx(admx);
    const QSet<QString> strings = admlIds(adml, QLatin1String("string"));
    QHash<QString, QStringList> boxes;
    const QSet<QString> presentations = admlIds(adml, QLatin1String("presentation"), &boxes);
    // Checked one way only: strings the ADML has beyond those the ADMX names are accepted.
    // subtract() changes its set, hence the copy.
    QCOMPARE(QSet<QString>(t.strings).subtract(strings), QSet<QString>());
    QCOMPARE(QSet<QString>(t.presentations).subtract(presentations), QSet<QString>());
    // Each policy's text box shows its own element.
    for (const Policy &policy : t.policies) {
        // "$(presentation." is 15 characters long: "$(presentation.X)" becomes "X)", then "X".
        const QString id = policy.presentation.mid(15).chopped(1);  // $(presentation.X)
        QCOMPARE(boxes.value(id), policy.elementIds);
    }
}

void TestPolicyTemplates::eachExplanationQuotesTheAddressBuiltIn_data()
{
    addLanguageRows();
}

void TestPolicyTemplates::eachExplanationQuotesTheAddressBuiltIn()
{
    QFETCH(QString, adml);
    std::string content;
    bool missing = false;
    // The call returns its error text, empty on success, so a failure shows the reason in the
    // test's output.
    QCOMPARE(QString::fromStdString(koriv::addresses::readRegularFile(KORIV_ADDRESSES, content, missing)), QString());
    const koriv::addresses::ParsedFile built = koriv::addresses::parseAddressFile(content);
    // Without this, a file with no addresses would pass, as the loop below would check nothing.
    QVERIFY(!built.lines.empty());
    const QHash<QString, QString> texts = admlTexts(adml);
    for (const koriv::addresses::AddressLine &line : built.lines) {
        // Ties the ADML to the address file by name: key K is explained by the string
        // Address_K_Explain. If that string is missing, the text is empty and quotes no address.
        const QString explanation = texts.value("Address_" + QString::fromStdString(line.key) + "_Explain");
        QVERIFY2(explanation.contains(QString::fromStdString(line.value)),
                 qPrintable(QString::fromStdString(line.key) + " does not quote " + QString::fromStdString(line.value)));
    }
}

QTEST_GUILESS_MAIN(TestPolicyTemplates)
#include "tst_policytemplates.moc"
