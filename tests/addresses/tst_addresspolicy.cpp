// The organisation's policy over the built-in addresses, as the portal reads
// it at start-up: from the policy file on Linux, from HKLM on Windows (run
// under wine). Each case clicks a tile of the real window and checks the
// address that reaches the launcher, and the warnings logged.

#include "addresses/AddressPolicy.h"
#include "portal/AddressPolicyStartup.h"
#include "portal/TileAddresses.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "ui/TapArea.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace koriv;
using Call = ScriptedUrlLauncher::Call;

namespace {

// Where a case puts its policy: the platform's own place, or a case of its own.
enum class Placement { Policy, NoFile, Directory, Unreadable, CurrentUser, ExpandString };

// Ends each warning about a single refused value. A policy that cannot be read as a whole has
// another ending, in the plural, spelt out in its rows.
const QString ignored = QStringLiteral(" (ignored: the built-in address stays)");

// A Qt message handler is a plain function that cannot capture anything, so it gathers the texts
// in a global. The test function has a local of the same name and therefore writes ::warnings for
// this one.
QStringList warnings;

void collectWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Just the portal's own category counts, so that a warning from Qt itself does not upset the
    // comparison. Whatever does not match is dropped, not passed on, while this handler is
    // installed.
    if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("koriv.portal"))
        warnings.append(message);
}

QString tileName(const QString &key)
{
    // The key must be in the address table, since the result of findTile() is dereferenced at
    // once.
    return QString::fromStdString(addresses::tileName(*addresses::findTile(key.toStdString())));
}

#ifdef _WIN32
const std::wstring policyKey = L"Software\\Policies\\KORIV\\Vivevoz KORIV";

// Writes "key = value" lines as named values under the policy key of `hive`, creating the key when
// needed. With no lines the key exists but is empty.
void writeRegistry(HKEY hive, const QStringList &lines, DWORD type)
{
    HKEY key = nullptr;
    // KEY_WOW64_64KEY chooses the 64-bit view of the registry, whether the test is built for 32 or
    // 64 bits.
    QCOMPARE(RegCreateKeyExW(hive, policyKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr,
                             &key, nullptr), ERROR_SUCCESS);
    for (const QString &line : lines) {
        const std::wstring name = line.section(" = ", 0, 0).toStdWString();
        // Takes all that follows the first " = ", so a further one would stay part of the value.
        // The line "webmail = " gives an empty value.
        const std::wstring value = line.section(" = ", 1).toStdWString();
        // The size is in bytes and includes the closing null: a value of 5 characters takes (5 +
        // 1) * 2 = 12 bytes, as wchar_t has 2 bytes on Windows.
        QCOMPARE(RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE *>(value.c_str()),
                                DWORD((value.size() + 1) * sizeof(wchar_t))), ERROR_SUCCESS);
    }
    RegCloseKey(key);
}
#endif

} // namespace

// One test function driven by rows. place() puts the row's policy where it is read from and
// returns the reading, applyAddressPolicy() brings it into force, and a click in a real window
// shows the result. The addresses in use outlast a row, as does the policy itself, so cleanup()
// has to undo both.
class TestAddressPolicy : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void policyValueReachesTheLauncherOrIsIgnored_data();
    void policyValueReachesTheLauncherOrIsIgnored();

private:
    // The warning's start for the policy's value of `key`.
    QString where(const QStringList &lines, const QString &key) const;
    // Must run before where() is called: outside Windows it sets the path that the expected
    // warnings start with.
    addresses::PolicyReading place(Placement placement, const QStringList &lines);

    QTemporaryDir m_dir;
    // Set by place() and used by where() and cleanup() when the policy is a file; on Windows it
    // stays empty.
    QString m_file;
};

void TestAddressPolicy::cleanup()
{
    // Without this the next row would start from the addresses this one applied.
    useAddresses(builtInAddresses());
#ifdef _WIN32
    // Both hives are cleared, whichever the row wrote to. For a key that is not there the call
    // returns an error code, which does not matter here.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, policyKey.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, policyKey.c_str());
#else
    // The rows leave a file, a file without read permission, a directory or nothing. The
    // permissions come back first; then remove() takes away a file and rmdir() an empty directory,
    // and the one that does not fit fails without effect.
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(m_file);
    QDir().rmdir(m_file);
#endif
}

QString TestAddressPolicy::where(const QStringList &lines, const QString &key) const
{
#ifdef _WIN32
    Q_UNUSED(lines);
    // Registry values have no line numbers, so the warning begins with the registry name and the
    // tile.
    return QString::fromUtf8(addresses::policyRegistryName.data(), qsizetype(addresses::policyRegistryName.size()))
           + ": " + tileName(key);
#else
    const auto line = std::find_if(lines.begin(), lines.end(), [&key](const QString &l) { return l.startsWith(key + " ="); });
    return m_file + ":" + QString::number(line - lines.begin() + 1) + ": " + tileName(key);
#endif
}

addresses::PolicyReading TestAddressPolicy::place(Placement placement, const QStringList &lines)
{
#ifdef _WIN32
    // Both cases write to HKLM and differ in the type alone, so ExpandString tests the type check
    // with a value that would otherwise be accepted.
    if (placement == Placement::Policy || placement == Placement::ExpandString)
        writeRegistry(HKEY_LOCAL_MACHINE, lines, placement == Placement::Policy ? REG_SZ : REG_EXPAND_SZ);
    else if (placement == Placement::CurrentUser)
        writeRegistry(HKEY_CURRENT_USER, lines, REG_SZ);
    // Takes no path: on Windows the test works on the machine's real policy key, and so needs the
    // right to write to HKLM.
    return readSystemPolicy();
#else
    m_file = m_dir.filePath(QStringLiteral("policy.conf"));
    // A directory exists under the policy's name and yet cannot be read as a file, unlike NoFile,
    // where the path leads nowhere.
    if (placement == Placement::Directory) {
        QDir().mkdir(m_file);
    } else if (placement != Placement::NoFile) {
        QFile file(m_file);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(m_file));
        // An empty list still writes one newline, so the "no policy" row has a file with an empty
        // line, where the NoFile row has none at all.
        file.write(lines.join('\n').toUtf8() + '\n');
        // Closed, and so flushed, before the permissions change and before the policy is read.
        file.close();
        if (placement == Placement::Unreadable)
            file.setPermissions(QFile::WriteOwner);
    }
    // Reads the path given here, so the test needs no rights over the system's own policy file.
    return addresses::readPolicyFile(m_file.toStdString());
#endif
}

void TestAddressPolicy::policyValueReachesTheLauncherOrIsIgnored_data()
{
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<QStringList>("policy");    // "key = value" lines
    QTest::addColumn<QString>("tile");          // the key of the tile clicked
    QTest::addColumn<QString>("address");       // what reaches the launcher
    QTest::addColumn<QStringList>("warnings");  // "key|rule" for a value; else the whole warning

    // Webmail's built-in address, which has to reach the launcher wherever its policy value is
    // refused. It is written out here, so a change of the built-in address must be made here too.
    const QString mail = "https://webmail.koriv.example";
    const Placement policy = Placement::Policy;
    QTest::newRow("no policy") << policy << QStringList() << "webmail" << mail << QStringList();
    QTest::newRow("one valid value") << policy << QStringList{"webmail = https://courrier.koriv.example"}
                                     << "webmail" << "https://courrier.koriv.example" << QStringList();
    // A full set in another domain. It is valid because all the host-only addresses move together;
    // the row further down that moves site alone is refused.
    QStringList acme = {
        "site = http://www.acme.test", "webmail = https://mail.acme.test", "meet = https://visio.acme.test",
        "intranet = http://intra.acme.test", "vantix = http://vantix.acme.test",
        "youtube = https://www.youtube.com/channel/UC_acme-01",
        "facebook = https://www.facebook.com/people/Acme-%C3%89nergie/123/", "annuaire = http://annuaire.acme.test"};
    // and, for a tile added to the address table since, a host of its own there.
    for (const addresses::AddressTile &tile : addresses::addressTiles) {
        const QString key = QString::fromUtf8(tile.key.data(), qsizetype(tile.key.size()));
        // The pattern is tied to the start of the line, so a key that merely occurs inside an
        // address, as youtube does in its own, is not taken for a line that sets it.
        if (acme.filter(QRegularExpression("^" + key + " = ")).isEmpty())
            acme.append(key + " = " + QString::fromUtf8(tile.scheme.data(), qsizetype(tile.scheme.size())) + "://" + key
                        + ".acme.test");
    }
    // The policy is the same in each of these rows and the tile clicked changes, so each address
    // is followed to the launcher on its own.
    for (const QString &line : acme) {
        const QString key = line.section(" = ", 0, 0);
        QTest::addRow("all of them: %s", qPrintable(key)) << policy << acme << key << line.section(" = ", 1) << QStringList();
    }

    // A value for each rule: ignored, the built-in address kept.
    const auto broken = [policy](const char *name, const QString &key, const QString &value, const QString &builtIn,
                                 const QString &rule) {
        // The value is the only line of the policy, so a row expects exactly one warning and the
        // built-in address. The test function completes "key|rule" with the place, the tile's name
        // and the ending.
        QTest::newRow(name) << policy << QStringList{key + " = " + value} << key << builtIn << QStringList{key + "|" + rule};
    };
    const QString site = "http://www.koriv.example";
    const QString youtube = "https://www.youtube.com/channel/UCk0r1vV1v3v0zKor1vPorta";
    const QString facebook = "https://www.facebook.com/people/Vivevoz-Koriv-D%C3%A9fense/100064771829153/";
    // The rules have the same wording as in the rows of tst_addressfile.cpp. A message that
    // changes in one place has to change in the other.
    broken("empty value", "webmail", "", mail, "the address is empty");
    broken("blank", "webmail", "https://mail .koriv.example", mail, "the address holds a blank after \"https://mail\"");
    broken("control character", "webmail", "https://mail\x01.koriv.example", mail,
           "the address holds a control character after \"https://mail\"");
    broken("outside printable ASCII", "webmail", "https://réunion.koriv.example", mail,
           "the address holds a character outside printable ASCII after \"https://r\": write host names in their "
           "xn-- form and percent-encode the rest in UTF-8");
    broken("wrong scheme", "webmail", "http://mail.koriv.example", mail,
           "the address must start with https://, not \"http://mail.koriv.example\"");
    // The tile's scheme is checked at the very start of the value, so an address of another kind
    // is refused whole and the built-in one is opened.
    broken("script scheme", "site", "javascript:alert(1)", site,
           "the address must start with http://, not \"javascript:alert(1)\"");
    // Webmail takes a scheme and a host name and nothing more, so even a path on a host of the
    // right domain is refused.
    broken("path on a host-only tile", "webmail", "https://mail.koriv.example/owa", mail,
           "scheme and host name only, with no path, port, query or closing slash: remove \"/owa\"");
    broken("not a host name", "webmail", "https://-mail.koriv.example", mail,
           "\"-mail.koriv.example\" is not a host name: labels of letters, digits and inner hyphens, joined by dots");
    broken("host of one label", "webmail", "https://mail", mail,
           "host \"mail\" names no domain: write it in full, such as mail.koriv.example");
    broken("numeric host", "webmail", "https://10.0.0.1", mail, "\"10.0.0.1\" is a numeric address: write the host's name");
    broken("host of another tile", "vantix", "http://WWW.koriv.example", "http://vantix.koriv.example",
           "host \"WWW.koriv.example\" is already used by site as built in: each host-only tile needs a host of its own");
    // The last two labels are acme.test, against the koriv.example of the built-in site.
    broken("outside the domain", "annuaire", "http://annuaire.acme.test", "http://annuaire.koriv.example",
           "host \"annuaire.acme.test\" is outside koriv.example, the domain of site as built in: the host-only "
           "addresses must all share their last two labels");
    broken("channel with a closing slash", "youtube", "https://www.youtube.com/channel/UC1/", youtube,
           "the path \"/channel/UC1/\" must be /channel/ and the channel's identifier (letters, digits, - and _), "
           "with no closing slash");
    // The host name ends at the colon. A channel address has no place for a port, so the message
    // quotes everything from there on.
    broken("channel after a port", "youtube", "https://www.youtube.com:8080/channel/UC1", youtube,
           "the host must be followed by its path, not \":8080/channel/UC1\"");
    broken("page without its closing slash", "facebook", "https://www.facebook.com/people/Acme/1", facebook,
           "the path \"/people/Acme/1\" must be /people/<page-name>/<page-number>/, with its closing slash");
    broken("page name with an empty word", "facebook", "https://www.facebook.com/people/Acme--Sud/1/", facebook,
           "the page name \"Acme--Sud\" must be words of letters and digits joined by single hyphens, non-ASCII "
           "letters percent-encoded in UTF-8");
    broken("page name with an encoded blank", "facebook", "https://www.facebook.com/people/Acme%20Sud/1/", facebook,
           "\"%20\" in the page name is not percent-encoded UTF-8 of a non-ASCII letter (é is %C3%A9)");
    broken("page number with letters", "facebook", "https://www.facebook.com/people/Acme/1a/", facebook,
           "the page number \"1a\" must be digits only");

    // A site in another domain alone would leave the built-in hosts outside it.
    QTest::newRow("site alone in another domain")
        << policy << QStringList{"site = http://www.acme.test"} << "site" << site
        << QStringList{"site|the built-in webmail (tile \"Messagerie Pro\") would break a rule: host "
                       "\"webmail.koriv.example\" is outside acme.test, the domain of site {origin}: the "
                       "host-only addresses must all share their last two labels"};
    // One value ignored leaves the others.
    QTest::newRow("one broken among valid ones")
        << policy << QStringList{"meet = https://visio.koriv.example", "webmail = http://mail.koriv.example"}
        << "meet" << "https://visio.koriv.example"
        << QStringList{"webmail|the address must start with https://, not \"http://mail.koriv.example\""};

#ifdef _WIN32
    // A value under HKCU neither changes the address nor gives a warning: the machine's hive alone
    // counts as policy.
    QTest::newRow("HKCU value") << Placement::CurrentUser << QStringList{"webmail = https://courrier.koriv.example"}
                                << "webmail" << mail << QStringList();
    QTest::newRow("REG_EXPAND_SZ value") << Placement::ExpandString << QStringList{"webmail = https://courrier.koriv.example"}
                                         << "webmail" << mail
                                         << QStringList{"webmail|the value must be a string (REG_SZ)"};
#else
    // Stands for the policy file's path, which is not known yet: the rows are built before place()
    // sets m_file. The test function fills it in.
    const QString file = "{file}";
    // A missing file is an ordinary state and gives no warning, unlike the next two rows, where
    // something is there but cannot be read.
    QTest::newRow("no policy file") << Placement::NoFile << QStringList() << "webmail" << mail << QStringList();
    QTest::newRow("a directory at the policy file's path")
        << Placement::Directory << QStringList() << "webmail" << mail
        << QStringList{file + ": cannot be read (not a regular file): the built-in addresses stay"};
    // The file holds a valid value, so the built-in address at the launcher shows that nothing was
    // taken from it.
    QTest::newRow("policy file without read permission")
        << Placement::Unreadable << QStringList{"webmail = https://courrier.koriv.example"} << "webmail" << mail
        << QStringList{file + ": cannot be read (Permission denied): the built-in addresses stay"};
    QStringList keys;  // as the address table lists them
    for (const addresses::AddressTile &tile : addresses::addressTiles)
        keys.append(QString::fromUtf8(tile.key.data(), qsizetype(tile.key.size())));
    // An unknown key has no tile, so where() cannot build the start of this warning. The row
    // spells it out in full, ending included, and without a "|".
    QTest::newRow("unknown key") << policy << QStringList{"mail = https://courrier.koriv.example"} << "webmail" << mail
        << QStringList{file + ":1: unknown key \"mail\": the keys are " + keys.join(", ") + ignored};
    QTest::newRow("line without =") << policy << QStringList{"webmail https://courrier.koriv.example"} << "webmail" << mail
        << QStringList{file + ":1: expected \"key = address\" or a # comment, not \"webmail https://courrier.koriv.example\"" + ignored};
    QTest::newRow("key set twice: the first stays")
        << policy << QStringList{"webmail = https://courrier.koriv.example", "webmail = https://mail2.koriv.example"}
        << "webmail" << "https://courrier.koriv.example"
        << QStringList{file + ":2: " + tileName("webmail") + ": set a second time: it was first set on line 1" + ignored};
#endif
}

void TestAddressPolicy::policyValueReachesTheLauncherOrIsIgnored()
{
    QFETCH(Placement, placement);
    QFETCH(QStringList, policy);
    QFETCH(QString, tile);
    QFETCH(QString, address);
    QFETCH(QStringList, warnings);

#ifndef _WIN32
    if (placement == Placement::Unreadable && geteuid() == 0)
        QSKIP("root reads a file without read permission");
#endif
    // The handler is not in place yet, so the test sees only what applyAddressPolicy() logs from
    // this reading, not anything logged while reading.
    const addresses::PolicyReading reading = place(placement, policy);
    ::warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    applyAddressPolicy(reading);
    // Put back at once, so that messages from the window below do not get into the list.
    qInstallMessageHandler(previous);

    QStringList expected;
    for (const QString &warning : warnings) {
        QString text = warning.contains('|')
            ? where(policy, warning.section('|', 0, 0)) + ": " + warning.section('|', 1) + ignored
            : warning;
#ifdef _WIN32
        text.replace("{origin}", "in the policy");
#else
        text.replace("{origin}", "on line 1").replace("{file}", m_file);
#endif
        expected.append(text);
    }
    // The lists are compared whole and in order, so a warning too many fails as much as a missing
    // one; a row that lists none demands silence.
    QCOMPARE(::warnings, expected);

    // Made after the policy is applied, in the order of a start-up, so that the window shows the
    // addresses now in force.
    PortalWindow portal;
    QVERIFY(portal.showWithBody(860, 670));
    // The tile is found by its key and not by its position, so the rows do not depend on the
    // layout. The index is below zero when no tile has the key.
    const int index = tileIndexWhere([&tile](const PortalTile &t) { return t.addressKey == tile.toStdString(); });
    QVERIFY(index >= 0);
    clickTile(portal.window.get(), index);
    // One click leads to two calls: the question whether the address can be launched, then a
    // second call with the same address. The retry lets the event loop run until both are there.
    QTRY_COMPARE(portal.launcher.calls().size(), 2);
    QCOMPARE(portal.launcher.calls().at(0), (Call{Call::CanLaunch, address, std::nullopt}));
    QCOMPARE(portal.launcher.calls().at(1).address, address);
    // The address shown to the user in the tooltip must be the one that is opened.
    QCOMPARE(tileTap(portal.window.get(), index)->toolTip(), address);
}

// Creates a GUI application, unlike the check of the address file, because each row opens a
// window.
QTEST_MAIN(TestAddressPolicy)
#include "tst_addresspolicy.moc"
