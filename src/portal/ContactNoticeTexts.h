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

inline constexpr ContactNotice broxenNotice{
    u"Info BROXEN",
    u"Bien vouloir prendre attache avec la Direction Generale des Travaux d'Infrastructures du KORIV",
    noticeOkLabel,
};

inline constexpr ContactNotice ulmiNotice{
    u"Info ULMI",
    u"Bien vouloir prendre attache avec la Division des Ouvrages d'Art du KORIV",
    noticeOkLabel,
};

} // namespace koriv
