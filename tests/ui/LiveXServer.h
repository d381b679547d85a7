#pragma once

#include <QProcess>
#include <QString>

struct xcb_connection_t;

// An X server of the test's own (Xvfb, one screen), and the top-level windows
// it shows. The test stays connected, so the server never resets between runs.
class LiveXServer
{
public:
    LiveXServer() = default;
    ~LiveXServer();

    LiveXServer(const LiveXServer &) = delete;
    LiveXServer &operator=(const LiveXServer &) = delete;

    // Starts the server and connects to it; false, with errorString(), if it
    // does not come up.
    bool start();
    QString errorString() const { return m_error; }

    // The display's name without a screen number, such as ":12".
    QString display() const { return m_display; }

    // Whether the process pid shows a mapped top-level window with this title.
    bool showsWindow(qint64 pid, const QString &title) const;

private:
    QProcess m_xvfb;
    QString m_display;
    QString m_error;
    xcb_connection_t *m_connection = nullptr;
};
