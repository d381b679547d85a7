// The addresses built in from the address file reach the URL launcher
// unchanged, each on its own tile. Built against the default file, and in a
// build tree of its own against sample-addresses.conf; KORIV_ADDRESS_FILE
// names the file, read here line by line for the address of each key. It
// needs the address table and _launchURL only, so that the sample's tree
// builds nothing else; that an address tile's click reaches _launchURL is
// tst_launchurl's.

#include "addresses/AddressFile.h"
#include "launcher/LaunchUrl.h"
#include "launcher/UrlLauncher.h"
#include "portal/PortalTiles.h"
#include "support/ScriptedUrlLauncher.h"

#include <QTest>

using namespace koriv;
using Call = ScriptedUrlLauncher::Call;

namespace {

// The address the file gives `key`, as written there.
QString fileAddress(std::string_view key)
{
    std::string content;
    bool missing = false;
    if (!addresses::readRegularFile(KORIV_ADDRESS_FILE, content, missing).empty())
        return {};
    for (const addresses::AddressLine &line : addresses::parseAddressFile(content).lines) {
        if (line.key == key)
            return QString::fromStdString(line.value);
    }
    return {};
}

} // namespace

class TestDeployedAddresses : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachAddressTileHandsTheFileAddressToTheLauncher_data();
    void eachAddressTileHandsTheFileAddressToTheLauncher();

private:
    ScriptedUrlLauncher *m_launcher = nullptr;
};

void TestDeployedAddresses::init()
{
    m_launcher = new ScriptedUrlLauncher;
    installUrlLauncher(m_launcher);
}

void TestDeployedAddresses::cleanup()
{
    installUrlLauncher(nullptr);
    delete m_launcher;
}

void TestDeployedAddresses::eachAddressTileHandsTheFileAddressToTheLauncher_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < portalTiles.size(); ++i) {
        if (portalTiles[i].action == TileAction::OpenAddress)
            QTest::newRow(portalTiles[i].label.toUtf8().constData()) << int(i);
    }
}

void TestDeployedAddresses::eachAddressTileHandsTheFileAddressToTheLauncher()
{
    QFETCH(int, index);
    const PortalTile &tile = portalTiles[index];
    const QString expected = fileAddress(tile.addressKey);
    QVERIFY2(!expected.isEmpty(), "the address file gives this tile no address");
    QCOMPARE(tile.address.toString(), expected);

    QFuture<void> launched = _launchURL(tile.address.toString());
    QTRY_VERIFY(launched.isFinished());
    const QList<Call> calls = m_launcher->calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0), (Call{Call::CanLaunch, expected, std::nullopt}));
    QCOMPARE(calls.at(1), (Call{Call::Launch, expected, LaunchOptions::forAddress(expected)}));
}

QTEST_GUILESS_MAIN(TestDeployedAddresses)
#include "tst_deployedaddresses.moc"
