/*
 * Builds the two sets of colours the portal can wear, one from the product's constants and one
 * derived from the system's colours, and hands out the one in force. Each builder fills the theme
 * field by field, so a new field needs a value in both. The choice between them is not made here:
 * current() passes on the theme the watcher holds.
 */
#include "Theme.h"

#include "ThemeWatcher.h"

namespace koriv {

namespace {

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

Theme Theme::standard()
{
    Theme t;
    t.page = theme::pageBackground;
    t.topBar = theme::topBar;
    t.topBarText = theme::topBarText;
    // The bar's own text colour laid thinly over it: 40 of 255 is about 16 %, and pressing doubles
    // that.
    t.topBarHover = withAlpha(theme::topBarText, 40);
    t.topBarPressed = withAlpha(theme::topBarText, 80);
    t.tilePanel = theme::tilePanel;
    t.tileBorder = theme::tileBorder;
    t.tileText = theme::tileText;
    t.hover = theme::hover;
    t.pressed = theme::pressed;
    t.ringBand = theme::focusRing;
    t.ringEdge = theme::tileText;
    t.dialogShade = theme::dialogShade;
    t.dialogShadow = QColor(0, 0, 0, 9);
    t.dialogCard = theme::dialogCard;
    t.dialogBorder = theme::tileBorder;
    t.dialogTitle = theme::topBar;
    t.dialogText = theme::tileText;
    t.dialogButtonText = theme::accent;
    t.dialogButtonPressedText = QColor(0x16, 0x63, 0x60);
    t.dialogButtonBorder = Qt::transparent;
    t.listBackground = QColor(0xFF, 0xFF, 0xFF);
    t.listText = theme::tileText;
    t.albumGlyph = theme::accent;
    t.moreGlyph = QColor(0x5F, 0x6B, 0x76);
    t.indicator = withAlpha(theme::topBar, 220);
    t.indicatorBorder = Qt::transparent;
    t.indicatorText = theme::topBarText;
    return t;
}

Theme Theme::fromSystem(const SystemColours &s)
{
    Theme t;
    t.system = true;
    t.page = s.window;
    t.topBar = s.buttonFace;
    t.topBarText = s.buttonText;
    // The highlight as a tint over the button face, 0x38 being about 22 % and 0x70 about 44 %.
    // Both are twice as strong as the tile tints below.
    t.topBarHover = withAlpha(s.highlight, 0x38);
    t.topBarPressed = withAlpha(s.highlight, 0x70);
    t.tilePanel = s.buttonFace;
    t.tileBorder = s.buttonText;
    t.tileText = s.buttonText;
    t.hover = withAlpha(s.highlight, 0x1C);
    t.pressed = withAlpha(s.highlight, 0x38);
    // The highlight and its text colour are a pair meant to be told apart, so the ring's band and
    // edge contrast with each other.
    t.ringBand = s.highlight;
    t.ringEdge = s.highlightText;
    // No shade of another colour over the page: the card's own border sets
    // it apart.
    t.dialogShade = withAlpha(s.window, 0xC0);
    t.dialogShadow = Qt::transparent;
    t.dialogCard = s.window;
    t.dialogBorder = s.windowText;
    t.dialogTitle = s.windowText;
    t.dialogText = s.windowText;
    t.dialogButtonText = s.buttonText;
    t.dialogButtonPressedText = s.buttonText;
    t.dialogButtonBorder = s.buttonText;
    t.listBackground = s.window;
    t.listText = s.windowText;
    t.albumGlyph = s.windowText;
    t.moreGlyph = s.windowText;
    t.indicator = s.buttonFace;
    t.indicatorBorder = s.buttonText;
    t.indicatorText = s.buttonText;
    return t;
}

const Theme &Theme::current()
{
    // Asked anew on each call, so code that reads it while painting gets the theme of that moment.
    return ThemeWatcher::instance()->theme();
}

} // namespace koriv
