/*
 * Keeps the administrator's texts for each language as compile-time tables and hands them out
 * through languages(). The entries are given by position, so they must follow the order of the
 * members of Wording. Adding a language takes a new table and a place in the array, whose size is
 * written out.
 */
#include "Wording.h"

namespace koriv::policygen {

using addresses::Form;
// The form texts are looked up by the enum's number, so reordering Form would attach the wrong
// explanation to a tile; this stops the build instead.
static_assert(int(Form::Host) == 0 && int(Form::Channel) == 1 && int(Form::People) == 2);

namespace {

// Adjacent literals join into one string, and only the commas separate the three forms. Angle
// brackets such as <host> are written plainly because adml() escapes the text later.
constexpr Wording english{
    "en-US",
    "Addresses of the Vivevoz KORIV portal's tiles",
    "Vivevoz KORIV 1.0 and later",
    "\"",
    "\"",
    "Address of the {tile} tile",
    "Replaces the built-in address that the {tile} tile opens in the browser (value {key}).",
    {
        "Form: {scheme}:// followed by the host name alone (no path, port, query or closing slash), within the "
        "domain of the {site} address (its last two labels), and different from the other tiles of this kind. "
        "Example: {example}",
        "Form: {scheme}://<host>/channel/<channel identifier> (letters, digits, - and _; no closing slash). "
        "Example: {example}",
        "Form: {scheme}://<host>/people/<page-name>/<number>/: words of letters and digits joined by hyphens, "
        "non-ASCII letters percent-encoded in UTF-8 (%C3%A9 for é), the number in digits, with the closing slash. "
        "Example: {example}",
    },
    "The portal reads this value when it starts. A value that does not have this form is ignored, with a "
    "warning, and the built-in address stays. Disabled or not configured: the built-in address.",
    "koriv-portal --print-addresses shows the addresses a PC uses and where each comes from.",
    "Address:",
};

// The spaces inside the quotation marks belong to openQuote and closeQuote, as quotedLabel() adds
// none. Placeholders keep the same spelling in every language, or they would not be filled.
constexpr Wording french{
    "fr-FR",
    "Adresses des tuiles du portail Vivevoz KORIV",
    "Vivevoz KORIV 1.0 et ultérieur",
    "« ",
    " »",
    "Adresse de la tuile {tile}",
    "Remplace l'adresse intégrée que la tuile {tile} ouvre dans le navigateur (valeur {key}).",
    {
        "Forme : {scheme}:// suivi du seul nom d'hôte (sans chemin, port, requête ni barre oblique finale), dans "
        "le domaine de l'adresse {site} (ses deux derniers libellés), et différent des autres tuiles de ce type. "
        "Exemple : {example}",
        "Forme : {scheme}://<hôte>/channel/<identifiant de la chaîne> (lettres, chiffres, - et _ ; sans barre "
        "oblique finale). Exemple : {example}",
        "Forme : {scheme}://<hôte>/people/<nom-de-la-page>/<numéro>/ : des mots de lettres et de chiffres joints "
        "par des traits d'union, les lettres non ASCII encodées en UTF-8 (%C3%A9 pour é), le numéro en chiffres, "
        "la barre oblique finale comprise. Exemple : {example}",
    },
    "Le portail lit cette valeur à son démarrage. Une valeur qui ne respecte pas cette forme est ignorée, avec "
    "un avertissement, et l'adresse intégrée reste. Désactivée ou non configurée : l'adresse intégrée.",
    "koriv-portal --print-addresses affiche les adresses en usage sur un poste et leur provenance.",
    "Adresse :",
};

// The order here is the order in which a caller going through languages() meets them.
constexpr std::array<Wording, 2> all{french, english};

} // namespace

std::span<const Wording> languages()
{
    // The span views an array with static storage, so it stays valid for the whole run.
    return all;
}

} // namespace koriv::policygen
