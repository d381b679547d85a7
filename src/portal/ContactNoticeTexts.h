#pragma once

#include <QStringView>

namespace koriv {

// A notice telling whom to contact about a service the portal does not open.
struct ContactNotice
{
    QStringView title;
    QStringView message;
    QStringView button;  // the one button, which closes the notice
};

inline constexpr QStringView noticeOkLabel = u"OK";

} // namespace koriv
