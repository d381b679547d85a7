#include "LauncherError.h"

namespace koriv {

LauncherError::LauncherError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

} // namespace koriv
