// The addresses built in from the address file reach the URL launcher
// unchanged, each on its own tile. Built against the default file, and in a
// build tree of its own against sample-addresses.conf; KORIV_ADDRESS_SET
// names the file, and so which addresses to expect. It needs the address
// table and _launchURL only, so that the sample's tree builds nothing else;
// that an address tile's click reaches _launchURL is tst_launchurl's.

#include "launcher/LaunchUrl.h"
#include "launcher/UrlLauncher.h"
#include "portal/PortalTiles.h"
#include "support/ScriptedUrlLauncher.h"

#include <QTest>

#include <span>

using namespace koriv;
using Call = ScriptedUrlLauncher::Call;

namespace {

struct Expected
{
    const char16_t *label;
    const char16_t *address;
};

// packaging/addresses.conf: the placeholders the product ships with.
constexpr Expected defaultAddresses[] = {
    {u"Site internet", u"http://www.koriv.example"},
    {u"Messagerie Pro", u"https://webmail.koriv.example"},
    {u"KORIV Meet", u"https://meet.koriv.example"},
    {u"Intranet", u"http://intranet.koriv.example"},
    {u"VANTIX", u"http://vantix.koriv.example"},
    {u"Youtube KORIV", u"https://www.youtube.com/channel/UCk0r1vV1v3v0zKor1vPorta"},
    {u"Facebook KORIV", u"https://www.facebook.com/people/Vivevoz-Koriv-D%C3%A9fense/100064771829153/"},
    {u"Annuaire KORIV", u"http://annuaire.koriv.example"},
};

// tests/addresses/sample-addresses.conf.
constexpr Expected sampleAddresses[] = {
    {u"Site internet", u"http://acme-group.test"},
    {u"Messagerie Pro", u"https://courrier.acme-group.test"},
    {u"KORIV Meet", u"https://visio.acme-group.test"},
    {u"Intranet", u"http://Intra.ACME-group.test"},
    {u"VANTIX", u"http://vantix.acme-group.test"},
    {u"Youtube KORIV", u"https://www.youtube.com/channel/UC_acme-Group_01"},
    {u"Facebook KORIV", u"https://www.facebook.com/people/Acme-%C3%89nergie-et-%C5%92uvres/61550000000001/"},
    {u"Annuaire KORIV", u"http://annuaire.rh.acme-group.test"},
};

QString expectedAddress(QStringView label)
{
    const bool sample = QLatin1String(KORIV_ADDRESS_SET) == QLatin1String("sample");
    for (const Expected &e : sample ? std::span(sampleAddresses) : std::span(defaultAddresses)) {
        if (label == QStringView(e.label))
            return QString::fromUtf16(e.address);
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
    const QString expected = expectedAddress(tile.label);
    QVERIFY2(!expected.isEmpty(), "no address expected for this tile");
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
