// The start-up floor: the smallest Qt Widgets window, a QWidget holding a
// QLabel at the portal's size, timed by the same probe as the portal.

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vivevoz KORIV"));
    window.resize(860, 710);
    QLabel label(QStringLiteral("Vivevoz KORIV"), &window);
    label.move(24, 24);
    window.show();
    return app.exec();
}
