/*
 * Runs a private Xvfb server and asks it over xcb which windows it shows. start() launches the
 * process, reads the display number it prints and connects; showsWindow() then looks through the
 * root window's children by process id, title and map state. It uses the connection unchecked, so
 * start() must have succeeded first. The destructor closes the connection before it stops the
 * server.
 */
#include "LiveXServer.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template<typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb replies are allocated with malloc, so they must be released with free, not delete. A null
// reply, which is how a failed request shows here, is simply held as null.
template<typename Reply>
ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create the atom if the name is not known yet.
    const auto reply = owned(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name)
{
    const auto reply = owned(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
    if (!reply)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

bool isMapped(xcb_connection_t *connection, xcb_window_t window)
{
    const auto reply = owned(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr));
    // Viewable is stricter than mapped: the window's ancestors must be mapped too.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

} // namespace

LiveXServer::~LiveXServer()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(10000);
    }
}

bool LiveXServer::start()
{
    // -displayfd: the server picks a free display and writes its number once
    // it accepts connections.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                          QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString();
        return false;
    }
    // The number may arrive without its line end, so reading waits for a whole line. The 20
    // seconds apply to each wait, not to the loop as a whole.
    while (!m_xvfb.canReadLine()) {
        if (!m_xvfb.waitForReadyRead(20000)) {
            m_error = QStringLiteral("Xvfb named no display: ")
                    + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
            return false;
        }
    }
    // A printed line of 99 becomes the display name :99.
    m_display = u':' + QString::fromLatin1(m_xvfb.readLine().trimmed());
    m_connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for; the destructor releases the object in either case.
    if (xcb_connection_has_error(m_connection) != 0) {
        m_error = QStringLiteral("cannot connect to Xvfb on ") + m_display;
        return false;
    }
    return true;
}

bool LiveXServer::showsWindow(qint64 pid, const QString &title) const
{
    xcb_connection_t *const c = m_connection;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    const xcb_atom_t nameAtom = atom(c, "_NET_WM_NAME");
    // Just the root's direct children are looked at, which is where top-level windows lie when no
    // window manager puts them in frames.
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const QByteArray windowPid = property(c, children[i], pidAtom);
        // The process id is one 32-bit value; a window without the property gives an empty array
        // and is skipped before the value is read.
        if (windowPid.size() != sizeof(uint32_t)
            || *reinterpret_cast<const uint32_t *>(windowPid.constData()) != uint32_t(pid))
            continue;
        if (property(c, children[i], nameAtom) == title.toUtf8() && isMapped(c, children[i]))
            return true;
    }
    return false;
}
