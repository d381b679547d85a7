/*
 * Keeps the message as UTF-8, so what() returns bytes the exception owns.
 */
#include "LauncherError.h"

namespace koriv {

LauncherError::LauncherError(QString message)
    : m_utf8(message.toUtf8())
{
}

} // namespace koriv
