#pragma once

namespace koriv::addresses {

// The form an address tile's address takes: host = scheme and host name
// only; channel = /channel/<identifier>; people = /people/<name>/<number>/.
enum class Form { Host, Channel, People };

} // namespace koriv::addresses
