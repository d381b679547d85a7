/*
 * Assembles one language's ADML by filling text templates. adml() goes through the address tiles
 * twice, since the strings and the presentations sit in separate tables: first names and
 * explanations, then, after the text that closes one table and opens the other, the text boxes.
 * Placeholders in the wording are filled first and the result is escaped once, just before it goes
 * into the XML.
 */
#include "Adml.h"

#include "Text.h"

#include "addresses/AddressRules.h"

namespace koriv::policygen {

namespace {

// The raw string opens directly with the XML declaration, as XML allows nothing before it, not
// even a line break.
const std::string head = R"xml(<?xml version="1.0" encoding="utf-8"?>
<policyDefinitionResources xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" revision="1.0" schemaVersion="1.0" xmlns="http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions">
  <displayName>Vivevoz KORIV</displayName>
  <description>{description}</description>
  <resources>
    <stringTable>
      <string id="KORIV">KORIV</string>
      <string id="VivevozKORIV">Vivevoz KORIV</string>
      <string id="SUPPORTED_Portal_1_0">{supported}</string>
)xml";

// These ids are the ones the ADMX policy refers to as $(string.Address_{key}), so both templates
// must change together.
const std::string strings = R"xml(      <string id="Address_{key}">{name}</string>
      <string id="Address_{key}_Explain">{explanation}</string>
)xml";

const std::string middle = R"xml(    </stringTable>
    <presentationTable>
)xml";

// The refId must equal the id of the policy's text element in the ADMX, which ties the box to its
// value.
const std::string presentation = R"xml(      <presentation id="Address_{key}">
        <textBox refId="Address_{key}_Value">
          <label>{label}</label>
        </textBox>
      </presentation>
)xml";

const std::string tail = R"xml(    </presentationTable>
  </resources>
</policyDefinitionResources>
)xml";

// `text` with a tile's fields filled in.
std::string filled(std::string text, const Wording &wording, const addresses::AddressTile &tile,
                   std::string_view example)
{
    const auto quotedLabel = [&wording](const addresses::AddressTile &t) {
        return std::string(wording.openQuote) + addresses::labelOf(t) + std::string(wording.closeQuote);
    };
    text = replaced(std::move(text), "{tile}", quotedLabel(tile));
    // {site} names the tile with the key "site" whichever tile is being described, because the
    // host form is explained by that tile's domain.
    text = replaced(std::move(text), "{site}", quotedLabel(addresses::addressTile("site")));
    text = replaced(std::move(text), "{key}", tile.key);
    text = replaced(std::move(text), "{scheme}", tile.scheme);
    // The example goes in last, so braces within an address are not taken for a placeholder.
    return replaced(std::move(text), "{example}", example);
}

std::string explanation(const Wording &wording, const addresses::AddressTile &tile, std::string_view example)
{
    // Four paragraphs with a blank line between them. The last two are copied as they are, so a
    // placeholder in whenRead or report would reach the reader unfilled.
    return filled(std::string(wording.replaces), wording, tile, example) + "\n\n"
           + filled(std::string(wording.forms[size_t(tile.form)]), wording, tile, example) + "\n\n"
           + std::string(wording.whenRead) + "\n\n" + std::string(wording.report);
}

} // namespace

std::string adml(const Wording &wording, std::span<const std::string> builtIn)
{
    std::string out = replaced(replaced(head, "{description}", xmlEscaped(wording.description)), "{supported}",
                               xmlEscaped(wording.supportedOn));
    for (size_t i = 0; i < addresses::addressTiles.size(); ++i) {
        const addresses::AddressTile &tile = addresses::addressTiles[i];
        // builtIn[i] belongs to addressTiles[i], so builtIn needs an entry for each tile, in the
        // same order.
        const std::string name = xmlEscaped(filled(std::string(wording.policyName), wording, tile, builtIn[i]));
        out += replaced(replaced(replaced(strings, "{key}", tile.key), "{name}", name), "{explanation}",
                        xmlEscaped(explanation(wording, tile, builtIn[i])));
    }
    out += middle;
    for (const addresses::AddressTile &tile : addresses::addressTiles)
        out += replaced(replaced(presentation, "{key}", tile.key), "{label}", xmlEscaped(wording.boxLabel));
    return out + tail;
}

} // namespace koriv::policygen
