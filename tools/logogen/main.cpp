// Draws the portal's tile logos as 176x176 PNG files and at twice that density
// as <name>@2x.png (352x352, for screens scaled above 100 %), or with --icon the
// application icon as koriv-portal-<size>.png in the sizes the installers use.
//
// Every logo is the same round badge (its colour varies per service) with a
// light emblem on top, so that the tiles read as one family. The top of the
// canvas is left empty because the tile draws its label there.

#include "emblems.h"
#include "icon.h"

#include <QDir>
#include <QList>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QTextStream>

#include <functional>

namespace {

constexpr int kCanvas = 176;
constexpr qreal kRadius = 64;
const QPointF kCentre(88, 102);

struct Logo {
    const char *fileName;
    QColor base;
    std::function<Emblem()> emblem;
};

QList<Logo> logos()
{
    return {
        {"KorivLogoSite.png", palette::navy, emblems::globe},
        {"KorivLogoMail.png", palette::teal, emblems::envelope},
        {"KorivLogoMeet.png", QColor(0x1F, 0x6F, 0xA3), emblems::camera},
        {"KorivLogoIntranet.png", QColor(0x3A, 0x55, 0x7C), emblems::building},
        {"KorivLogoVantix.png", palette::ink, emblems::vantixMark},
        {"KorivLogoYoutube.png", QColor(0xD2, 0x6A, 0x36), emblems::play},
        {"KorivLogoFacebook.png", QColor(0x2A, 0x8C, 0x9A), emblems::community},
        {"KorivLogoKTVS.png", QColor(0x3C, 0x7F, 0x5A), emblems::foldedMap},
        {"KorivLogoAnnuaire.png", QColor(0x4D, 0x60, 0x78), emblems::addressBook},
        {"KorivLogoBroxen.png", QColor(0xE2, 0x93, 0x2C), emblems::hardHat},
        {"KorivLogoULMI.png", QColor(0x14, 0x5E, 0x73), emblems::archBridge},
    };
}

// Very soft contact shadow under the badge so it sits on the white tile.
void drawShadow(QPainter &p)
{
    QRadialGradient g(kCentre + QPointF(0, 4), kRadius + 4);
    g.setColorAt(0.90, QColor(0x16, 0x22, 0x2E, 45));
    g.setColorAt(1.00, QColor(0x16, 0x22, 0x2E, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(kCentre + QPointF(0, 4), kRadius + 4, kRadius + 4);
}

// The badge: a radial gradient lit from the upper left, and a thin rim.
void drawBadge(QPainter &p, const QColor &base)
{
    QRadialGradient g(kCentre, kRadius * 1.35, kCentre + QPointF(-26, -34));
    g.setColorAt(0.0, base.lighter(128));
    g.setColorAt(0.55, base);
    g.setColorAt(1.0, base.darker(118));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(kCentre, kRadius, kRadius);

    const qreal rimWidth = 2.5;
    p.setPen(QPen(base.darker(140), rimWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kCentre, kRadius - rimWidth / 2, kRadius - rimWidth / 2);
}

void drawEmblem(QPainter &p, const Emblem &emblem)
{
    p.save();
    p.translate(kCentre);
    p.setPen(Qt::NoPen);

    QPainterPath silhouette;
    for (const Layer &layer : emblem)
        silhouette = silhouette.united(layer.path);
    p.setBrush(QColor(0x16, 0x22, 0x2E, 55));
    p.drawPath(silhouette.translated(0, 2));

    for (const Layer &layer : emblem) {
        p.setBrush(layer.color);
        p.drawPath(layer.path);
    }
    p.restore();
}

// The logo on a canvas of kCanvas logical pixels, drawn at `density` pixels each.
QImage render(const Logo &logo, int density)
{
    QImage image(kCanvas * density, kCanvas * density, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(density, density);
    drawShadow(p);
    drawBadge(p, logo.base);
    drawEmblem(p, logo.emblem());
    p.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // The icon's sizes come from packaging/icons/sizes.txt, by make-icons.sh.
    const bool icon = argc >= 4 && QByteArray(argv[1]) == "--icon";
    QList<int> iconSizes;
    for (int i = 3; icon && i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            err << "not a size: " << argv[i] << '\n';
            return 2;
        }
        iconSizes.append(size);
    }
    if (argc != 2 && !icon) {
        err << "usage: logogen OUTPUT_DIRECTORY\n"
               "       logogen --icon OUTPUT_DIRECTORY SIZE...\n";
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[icon ? 2 : 1]));
    if (!outDir.exists() && !QDir().mkpath(outDir.path())) {
        err << "cannot create " << outDir.path() << '\n';
        return 1;
    }
    const auto save = [&](const QImage &image, const QString &fileName) {
        const QString path = outDir.filePath(fileName);
        if (image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG"))
            return true;
        err << "cannot write " << path << '\n';
        return false;
    };
    if (icon) {
        for (int size : iconSizes) {
            if (!save(renderIcon(size), QStringLiteral("koriv-portal-%1.png").arg(size)))
                return 1;
        }
        return 0;
    }
    for (const Logo &logo : logos()) {
        const QString fileName = QString::fromLatin1(logo.fileName);
        QString doubleName = fileName;
        doubleName.insert(doubleName.lastIndexOf(u'.'), QStringLiteral("@2x"));
        if (!save(render(logo, 1), fileName) || !save(render(logo, 2), doubleName))
            return 1;
    }
    return 0;
}
