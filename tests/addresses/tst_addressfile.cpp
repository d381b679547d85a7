// The check of the address file, run as a deployer meets it: CMake on the
// checker script for each broken file, and once on the whole project, which
// must stop before it makes anything.

#include "addresses/AddressRules.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A valid file; the rows below break one line of it (numbers on the right).
constexpr char validFileStart[] =
    "# ACME's addresses\n"                                                  // 1
    "site = http://www.acme.test\n"                                         // 2
    "webmail = https://mail.acme.test\n"                                    // 3
    "meet = https://visio.acme.test\n"                                      // 4
    "intranet = http://intra.acme.test\n"                                   // 5
    "vantix = http://vantix.acme.test\n"                                    // 6
    "annuaire = http://annuaire.acme.test\n"                                // 7
    "youtube = https://www.youtube.com/channel/UC_acme-01\n"                // 8
    "facebook = https://www.facebook.com/people/Acme-%C3%89nergie/123/\n";  // 9

// The address of `key` in validFileStart, or "".
QByteArray startAddress(std::string_view key)
{
    for (const QByteArray &line : QByteArray(validFileStart).split('\n')) {
        if (line.startsWith(QByteArray(key.data(), qsizetype(key.size())) + " = "))
            return line.mid(qsizetype(key.size()) + 3);
    }
    // The empty result is how validAddress() and validFile tell that a tile has no line above.
    return {};
}

// The address the valid file gives `tile`: those above, else, for a tile
// added to the address table since, a host of its own in the same domain.
QByteArray validAddress(const koriv::addresses::AddressTile &tile)
{
    const QByteArray address = startAddress(tile.key);
    if (!address.isEmpty())
        return address;
    return QByteArray(tile.scheme.data(), qsizetype(tile.scheme.size())) + "://"
           + QByteArray(tile.key.data(), qsizetype(tile.key.size())) + ".acme.test";
}

// validFileStart, then a line for each address tile it does not name.
const QByteArray validFile = [] {
    QByteArray file(validFileStart);
    for (const koriv::addresses::AddressTile &tile : koriv::addresses::addressTiles) {
        if (startAddress(tile.key).isEmpty())
            file += QByteArray(tile.key.data(), qsizetype(tile.key.size())) + " = " + validAddress(tile) + '\n';
    }
    return file;
}();

// What the checker prints for validFile, in tile order.
const QStringList validFileReport = [] {
    QStringList report;
    for (const koriv::addresses::AddressTile &tile : koriv::addresses::addressTiles)
        report.append(QStringLiteral("-- %1 = %2").arg(QString::fromUtf8(tile.key.data(), qsizetype(tile.key.size())),
                                                      QString::fromUtf8(validAddress(tile))));
    return report;
}();

// "site, webmail, ...", as the checker names the keys.
QString keyList()
{
    QStringList keys;
    for (const koriv::addresses::AddressTile &tile : koriv::addresses::addressTiles)
        keys.append(QString::fromUtf8(tile.key.data(), qsizetype(tile.key.size())));
    return keys.join(QStringLiteral(", "));
}

// validFile with the line of `key` replaced by `line` (dropped when `line` is
// empty), or with `line` added as its last line when `key` is empty.
QByteArray edited(const QByteArray &key, const QByteArray &line)
{
    QList<QByteArray> lines = QByteArray(validFile).split('\n');
    // split() leaves an empty item behind the last newline. If it stayed, a line added for an
    // empty key would follow a blank line and its number would be one higher than the rows expect.
    lines.removeLast();  // after the final newline
    if (key.isEmpty()) {
        lines.append(line);
    } else {
        // Ends at the first match, for after removeAt(i) the next line has moved into place i. The
        // key must have a line in validFile: without a match the content comes back unchanged, and
        // still valid.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].startsWith(key + " = "))
                continue;
            if (line.isEmpty())
                lines.removeAt(i);
            else
                lines[i] = line;
            break;
        }
    }
    return lines.join('\n') + '\n';
}

// What one CMake process left behind. exitCode stays -1 when the process did not start, did not
// finish in time or crashed, so that such a run matches neither the 0 of an accepted file nor the
// 1 of a refused one.
struct CMakeRun
{
    int exitCode = -1;
    QStringList out;  // lines of standard output
    QString err;
};

// Runs CMake to its end and gathers both output streams. A failed start and a timeout both make
// waitForFinished() return false and give the default CMakeRun; a process still running then is
// killed by the QProcess destructor.
CMakeRun runCMake(const QStringList &arguments)
{
    QProcess cmake;
    cmake.start(QStringLiteral(KORIV_CMAKE_COMMAND), arguments);
    // A whole configure detects the compiler first: allow it time on a busy machine.
    if (!cmake.waitForFinished(300000))
        return {};
    // exitCode() means something only after a normal exit, so a crash is turned into -1. Empty
    // lines of standard output are dropped, which lets the tests compare it as a plain list of
    // report lines.
    return {cmake.exitStatus() == QProcess::NormalExit ? cmake.exitCode() : -1,
            QString::fromUtf8(cmake.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QString::fromUtf8(cmake.readAllStandardError())};
}

// Runs the checker alone in CMake's script mode, with no configure step. The -D has to come before
// -P, or the script would not see the variable.
CMakeRun check(const QString &file)
{
    return runCMake({"-DKORIV_ADDRESSES=" + file, "-P", QStringLiteral(KORIV_ADDRESS_CHECKER)});
}

// The line of `err` that names `file`, without its indentation.
QString refusalLine(const QString &err, const QString &file)
{
    // CMake puts a heading of its own around an error and indents the text, so the line is found
    // by the file's path and not by its position. When no line names the file the result is empty,
    // and the comparison with the expected text fails.
    for (const QString &line : err.split('\n')) {
        if (line.contains(file))
            return line.trimmed();
    }
    return {};
}

} // namespace

// Checks the address checker from outside, as a child process. init() gives each row a fresh
// directory, write() puts the row's content there as addresses.conf, and check() runs CMake on it.
// The data rows hold only the text after the path, because the path is new each time.
class TestAddressFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void refusesABrokenFileInOneLine_data();
    void refusesABrokenFileInOneLine();
    void acceptsEveryLayoutOfAValidFile_data();
    void acceptsEveryLayoutOfAValidFile();
    void refusesAMissingFile();
    void configureStopsBeforeMakingAnything();

private:
    QString write(const QByteArray &content);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAddressFile::init()
{
    // Qt Test calls init() before each test function and each data row. The assignment deletes the
    // previous directory with its content, so no row meets the file or build folder of another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestAddressFile::write(const QByteArray &content)
{
    const QString path = m_dir->filePath(QStringLiteral("addresses.conf"));
    QFile file(path);
    // qFatal() because QVERIFY returns without a value, which a function returning a QString
    // cannot do. The file is closed, and so flushed, by its destructor on return, before CMake
    // reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestAddressFile::refusesABrokenFileInOneLine_data()
{
    QTest::addColumn<QByteArray>("content");
    // Line numbers in the messages count from 1 and follow validFileStart, since edited() replaces
    // a line in place: a broken webmail line is reported at 3, a broken meet line at 4.
    QTest::addColumn<QString>("message");  // after "<file>"

    // The file's own shape.
    QTest::newRow("unknown key") << edited("webmail", "mail = https://mail.acme.test")
        << ":3: unknown key \"mail\": the keys are " + keyList();
    // Nothing to point to here, so the message has no line number. The row above takes webmail out
    // of the file as well, yet expects the unknown key as the first complaint, not the missing
    // one.
    QTest::newRow("missing key") << edited("vantix", "")
        << ": vantix (tile \"VANTIX\") is missing: add a line \"vantix = http://...\"";
    QTest::newRow("duplicate key") << edited("", "meet = https://visio2.acme.test")
        << QStringLiteral(":%1: meet (tile \"KORIV Meet\"): set a second time: it was first set on line 4")
               .arg(validFile.count('\n') + 1);
    // Without an equals sign there is no key to name a tile by, so the message quotes the whole
    // line.
    QTest::newRow("no equals sign") << edited("meet", "meet https://visio.acme.test")
        << ":4: expected \"key = address\" or a # comment, not \"meet https://visio.acme.test\"";
    QTest::newRow("empty address") << edited("meet", "meet =")
        << ":4: meet (tile \"KORIV Meet\"): the address is empty";

    // Characters, anywhere in an address.
    QTest::newRow("blank inside") << edited("meet", "meet = https://visio.acme .test")
        << ":4: meet (tile \"KORIV Meet\"): the address holds a blank after \"https://visio.acme\"";
    // A # opens a comment only as the first thing on a line, after blanks at most. Here the blank
    // before it is already the fault, and the message quotes what comes before that blank.
    QTest::newRow("comment after the address") << edited("site", "site = http://www.acme.test # ours")
        << ":2: site (tile \"Site internet\"): the address holds a blank after \"http://www.acme.test\"";
    // A hex escape takes in as many hex digits as follow it. The dot ends this one and the h ends
    // the one in the next row; a letter from a to f right behind would change the byte.
    QTest::newRow("control character") << edited("meet", "meet = https://visio\x01.acme.test")
        << ":4: meet (tile \"KORIV Meet\"): the address holds a control character after \"https://visio\"";
    // Nothing precedes the character, hence the empty quotes. It also shows that taking off the
    // blanks around a value must not take off a control character.
    QTest::newRow("control character first") << edited("meet", "meet = \x1bhttps://visio.acme.test")
        << ":4: meet (tile \"KORIV Meet\"): the address holds a control character after \"\"";
    // The byte 0x7F lies above the printable range, but counts as a control character and not as
    // one outside printable ASCII.
    QTest::newRow("delete character") << edited("youtube", "youtube = https://www.youtube.com/channel/UC\x7f")
        << ":8: youtube (tile \"Youtube KORIV\"): the address holds a control character after \"https://www.youtube.com/channel/UC\"";
    // The é is two bytes in UTF-8. The message stops before the first of them, so it never quotes
    // half a letter.
    QTest::newRow("accented host") << edited("meet", "meet = https://réunion.acme.test")
        << ":4: meet (tile \"KORIV Meet\"): the address holds a character outside printable ASCII after \"https://r\": "
           "write host names in their xn-- form and percent-encode the rest in UTF-8";

    // Schemes.
    QTest::newRow("https on an http tile") << edited("site", "site = https://www.acme.test")
        << ":2: site (tile \"Site internet\"): the address must start with http://, not \"https://www.acme.test\"";
    // Each tile has one scheme and the other is refused both ways: https on an http tile, in the
    // row above, is as wrong as http on an https tile.
    QTest::newRow("http on an https tile") << edited("webmail", "webmail = http://mail.acme.test")
        << ":3: webmail (tile \"Messagerie Pro\"): the address must start with https://, not \"http://mail.acme.test\"";
    QTest::newRow("no scheme") << edited("vantix", "vantix = vantix.acme.test")
        << ":6: vantix (tile \"VANTIX\"): the address must start with http://, not \"vantix.acme.test\"";

    // Host-only addresses.
    const QString hostOnly = ":5: intranet (tile \"Intranet\"): scheme and host name only, with no path, port, "
                             "query or closing slash: remove \"%1\"";
    QTest::newRow("closing slash") << edited("intranet", "intranet = http://intra.acme.test/") << hostOnly.arg("/");
    QTest::newRow("path") << edited("intranet", "intranet = http://intra.acme.test/accueil") << hostOnly.arg("/accueil");
    QTest::newRow("query") << edited("intranet", "intranet = http://intra.acme.test?lang=fr") << hostOnly.arg("?lang=fr");
    QTest::newRow("port") << edited("intranet", "intranet = http://intra.acme.test:8080") << hostOnly.arg(":8080");
    QTest::newRow("host of one label") << edited("annuaire", "annuaire = http://annuaire")
        << ":7: annuaire (tile \"Annuaire KORIV\"): host \"annuaire\" names no domain: write it in full, such as annuaire.koriv.example";
    QTest::newRow("numeric host") << edited("annuaire", "annuaire = http://10.0.0.12")
        << ":7: annuaire (tile \"Annuaire KORIV\"): \"10.0.0.12\" is a numeric address: write the host's name";
    QTest::newRow("label starting with a hyphen") << edited("annuaire", "annuaire = http://-annuaire.acme.test")
        << ":7: annuaire (tile \"Annuaire KORIV\"): \"-annuaire.acme.test\" is not a host name: "
           "labels of letters, digits and inner hyphens, joined by dots";
    QTest::newRow("host shared, in other capitals") << edited("vantix", "vantix = http://WWW.acme.test")
        << ":6: vantix (tile \"VANTIX\"): host \"WWW.acme.test\" is already used by site on line 2: "
           "each host-only tile needs a host of its own";
    const QString outside = ":7: annuaire (tile \"Annuaire KORIV\"): host \"%1\" is outside acme.test, the domain of "
                            "site on line 2: the host-only addresses must all share their last two labels";
    QTest::newRow("another domain") << edited("annuaire", "annuaire = http://annuaire.acme.example")
                                    << outside.arg("annuaire.acme.example");
    // "annuaire.notacme.test" ends in the text "acme.test", but its last two labels are notacme
    // and test. The comparison has to go label by label; one on the end of the string would let
    // this host through.
    QTest::newRow("look-alike domain") << edited("annuaire", "annuaire = http://annuaire.notacme.test")
                                       << outside.arg("annuaire.notacme.test");

    // The channel.
    const QString channel = ":8: youtube (tile \"Youtube KORIV\"): the path \"%1\" must be /channel/ and the channel's "
                            "identifier (letters, digits, - and _), with no closing slash";
    QTest::newRow("not a channel") << edited("youtube", "youtube = https://www.youtube.com/c/acme") << channel.arg("/c/acme");
    QTest::newRow("channel with closing slash") << edited("youtube", "youtube = https://www.youtube.com/channel/UC_acme-01/")
                                                << channel.arg("/channel/UC_acme-01/");
    // The prefix alone is not enough: at least one character of the identifier has to follow it.
    QTest::newRow("channel without identifier") << edited("youtube", "youtube = https://www.youtube.com/channel/")
                                                << channel.arg("/channel/");

    // The page.
    const QString facebook = ":9: facebook (tile \"Facebook KORIV\"): ";
    QTest::newRow("page without closing slash") << edited("facebook", "facebook = https://www.facebook.com/people/Acme/123")
        << facebook + "the path \"/people/Acme/123\" must be /people/<page-name>/<page-number>/, with its closing slash";
    // The path has its full shape here, closing slash included, so the complaint is about the
    // number alone and quotes just that part.
    QTest::newRow("page number with letters") << edited("facebook", "facebook = https://www.facebook.com/people/Acme/12a/")
        << facebook + "the page number \"12a\" must be digits only";
    const QString words = "the page name \"%1\" must be words of letters and digits joined by single hyphens, "
                          "non-ASCII letters percent-encoded in UTF-8";
    QTest::newRow("page name with an empty word") << edited("facebook", "facebook = https://www.facebook.com/people/Acme--Sud/1/")
                                                  << facebook + words.arg("Acme--Sud");
    // G is no hex digit, so %G9 is not an escape at all and falls under the word rule. The escapes
    // in the UTF-8 rows below are well formed and fail on what they stand for.
    QTest::newRow("page name with a broken escape") << edited("facebook", "facebook = https://www.facebook.com/people/Acme-%G9/1/")
                                                    << facebook + words.arg("Acme-%G9");
    // The character rule applies to the whole address before the page's own rules, hence the same
    // advice as for the accented host.
    QTest::newRow("page name with a raw accent") << edited("facebook", "facebook = https://www.facebook.com/people/Acme-Énergie/1/")
        << facebook + "the address holds a character outside printable ASCII after \"https://www.facebook.com/people/Acme-\": "
                      "write host names in their xn-- form and percent-encode the rest in UTF-8";
    const QString utf8 = "\"%1\" in the page name is not percent-encoded UTF-8 of a non-ASCII letter (é is %C3%A9)";
    // %C3 opens a two-byte letter, but an n follows where the second escape should be, so the
    // message quotes %C3 alone.
    QTest::newRow("page name with a cut-short letter") << edited("facebook", "facebook = https://www.facebook.com/people/Acme-%C3nergie/1/")
                                                       << facebook + utf8.arg("%C3");
    QTest::newRow("page name with an encoded blank") << edited("facebook", "facebook = https://www.facebook.com/people/Acme%20Sud/1/")
                                                     << facebook + utf8.arg("%20");
    // Three slashes leave an empty host. The path after it has the right form, so the refusal
    // rests on the host alone.
    QTest::newRow("page without its host") << edited("facebook", "facebook = https:///people/Acme/1/")
        << facebook + "\"\" is not a host name: labels of letters, digits and inner hyphens, joined by dots";
}

void TestAddressFile::refusesABrokenFileInOneLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString file = write(content);

    const CMakeRun run = check(file);
    QCOMPARE(run.exitCode, 1);
    // The whole line is compared, so the message has to stay on one line: a text that CMake
    // wrapped would be cut short here and fail.
    QCOMPARE(refusalLine(run.err, file), file + message);
    // A refused file must not have part of its addresses reported first.
    QVERIFY2(run.out.isEmpty(), qPrintable(run.out.join('\n')));
}

void TestAddressFile::acceptsEveryLayoutOfAValidFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // replace() changes the array it is called on, so the rows that use it each work on a copy of
    // this one.
    const QByteArray valid(validFile);
    QTest::newRow("as written") << valid;
    QTest::newRow("CRLF line ends") << QByteArray(valid).replace("\n", "\r\n");
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + valid;
    QTest::newRow("no final newline") << valid.chopped(1);
    QTest::newRow("no blanks around =") << QByteArray(valid).replace(" = ", "=");
    QTest::newRow("tabs around =") << QByteArray(valid).replace(" = ", "\t=\t");
    // Each line end becomes a blank and a tab, an empty line and an indented comment. The = in
    // that comment must not make a key of it. The second replace indents the meet line with a tab.
    QTest::newRow("indents, trailing blanks, empty lines and comments")
        << QByteArray(valid).replace("\n", " \t\n\n   # a note = not a key\n").replace("\nmeet", "\n\tmeet");
}

void TestAddressFile::acceptsEveryLayoutOfAValidFile()
{
    QFETCH(QByteArray, content);
    const CMakeRun run = check(write(content));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // One report for all layouts: carriage returns, tabs and the byte-order mark must not end up
    // in a key or an address.
    QCOMPARE(run.out, validFileReport);
}

void TestAddressFile::refusesAMissingFile()
{
    // init() has just made the directory, so nothing of this name is in it. The expected message
    // has no line number, only the path and the option to give.
    const QString file = m_dir->filePath(QStringLiteral("absent.conf"));
    const CMakeRun run = check(file);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(refusalLine(run.err, file), file + ": no such file: give the address file with -DKORIV_ADDRESSES=<file>");
}

void TestAddressFile::configureStopsBeforeMakingAnything()
{
    const QString file = write(edited("webmail", "webmail = http://mail.acme.test"));
    const QString build = m_dir->filePath(QStringLiteral("build"));

    // A real configure of the project, with the generator given by KORIV_CMAKE_GENERATOR, to show
    // that the check is part of it and not only of the script run by check().
    const CMakeRun run = runCMake({"-S", QStringLiteral(KORIV_SOURCE_DIR), "-B", build,
                                   "-G", QStringLiteral(KORIV_CMAKE_GENERATOR), "-DKORIV_ADDRESSES=" + file});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(refusalLine(run.err, file), file + ":3: webmail (tile \"Messagerie Pro\"): "
                                                "the address must start with https://, not \"http://mail.acme.test\"");
    // The build folder itself may exist by now. What must be absent is the generated header and
    // the build file, under the name that Make or Ninja would use.
    QVERIFY(!QFile::exists(build + "/src/generated/portal/PortalAddresses.h"));
    QVERIFY(!QFile::exists(build + "/Makefile"));
    QVERIFY(!QFile::exists(build + "/build.ninja"));
}

// Needs no display: a core application is enough to run child processes.
QTEST_GUILESS_MAIN(TestAddressFile)
#include "tst_addressfile.moc"
