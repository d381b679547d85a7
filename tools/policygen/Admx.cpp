/*
 * Assembles the ADMX by filling one policy template per address tile between a fixed head and
 * tail. It holds no display text of its own: names, explanations and text boxes are references
 * that the ADML of each language resolves. The values filled in are not escaped, so they have to
 * be valid XML as they stand.
 */
#include "Admx.h"

#include "addresses/AddressPolicy.h"
#include "addresses/AddressRules.h"

#include "Text.h"

namespace koriv::policygen {

namespace {

// The string names used here, SUPPORTED_Portal_1_0, KORIV and VivevozKORIV, must exist as ids in
// the ADML's string table.
const std::string head = R"xml(<?xml version="1.0" encoding="utf-8"?>
<!-- Group Policy templates of the portal: one policy per address tile, each
     writing one REG_SZ value, named after the tile's key in the address file,
     under {registry}. The portal reads them once at start-up;
     a value that breaks the address rules is ignored with a warning. -->
<policyDefinitions xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" revision="1.0" schemaVersion="1.0" xmlns="http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions">
  <policyNamespaces>
    <target prefix="koriv" namespace="KORIV.Policies.VivevozKORIV"/>
  </policyNamespaces>
  <resources minRequiredRevision="1.0"/>
  <supportedOn>
    <definitions>
      <definition name="SUPPORTED_Portal_1_0" displayName="$(string.SUPPORTED_Portal_1_0)"/>
    </definitions>
  </supportedOn>
  <categories>
    <category name="KORIV" displayName="$(string.KORIV)"/>
    <category name="VivevozKORIV" displayName="$(string.VivevozKORIV)">
      <parentCategory ref="KORIV"/>
    </category>
  </categories>
  <policies>
)xml";

// {key} serves as the registry value's name and as part of each id, so a changed tile key changes
// them all. {key path} is a separate placeholder: the closing brace keeps a search for {key} from
// matching it.
const std::string policy = R"xml(    <policy name="Address_{key}" class="Machine" displayName="$(string.Address_{key})"
            explainText="$(string.Address_{key}_Explain)" presentation="$(presentation.Address_{key})"
            key="{key path}">
      <parentCategory ref="VivevozKORIV"/>
      <supportedOn ref="SUPPORTED_Portal_1_0"/>
      <elements>
        <text id="Address_{key}_Value" valueName="{key}" required="true" maxLength="2048"/>
      </elements>
    </policy>
)xml";

const std::string tail = R"xml(  </policies>
</policyDefinitions>
)xml";

} // namespace

std::string admx()
{
    std::string out = replaced(head, "{registry}", addresses::policyRegistryName);
    for (const addresses::AddressTile &tile : addresses::addressTiles)
        out += replaced(replaced(policy, "{key path}", addresses::policyRegistryKey), "{key}", tile.key);
    return out + tail;
}

} // namespace koriv::policygen
