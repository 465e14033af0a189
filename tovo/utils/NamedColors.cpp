/*
 * Walks a fixed table of names and colours with one process-wide index, so all callers share the
 * sequence and each call moves it on by one. The name is translated and the colour's bytes are
 * reordered on the way out.
 */
#include "tovo/utils/NamedColors.h"

#include <QCoreApplication>

namespace Tovo::Utils {

namespace {

struct NamedColor
{
    const char* name;
    unsigned rgb; // 0xRRGGBB
};

// The macro only marks the names for the translation tools and leaves them in English here; its
// context must match the one NextNamedColor passes to translate, or the translations are not
// found.
constexpr NamedColor kPalette[] = {
    {QT_TRANSLATE_NOOP("QLabel", "Blue"), 0x4040FF},      {QT_TRANSLATE_NOOP("QLabel", "Coral"), 0xFF7F50},
    {QT_TRANSLATE_NOOP("QLabel", "Cyan"), 0x00FFFF},      {QT_TRANSLATE_NOOP("QLabel", "Grey"), 0x808080},
    {QT_TRANSLATE_NOOP("QLabel", "Green"), 0x008000},     {QT_TRANSLATE_NOOP("QLabel", "Lime"), 0x00FF00},
    {QT_TRANSLATE_NOOP("QLabel", "Magenta"), 0xFF00FF},   {QT_TRANSLATE_NOOP("QLabel", "Maroon"), 0x800000},
    {QT_TRANSLATE_NOOP("QLabel", "Navy"), 0x000080},      {QT_TRANSLATE_NOOP("QLabel", "Olive"), 0x808000},
    {QT_TRANSLATE_NOOP("QLabel", "Orange"), 0xFFA500},    {QT_TRANSLATE_NOOP("QLabel", "Orchid"), 0xDA70D6},
    {QT_TRANSLATE_NOOP("QLabel", "Pink"), 0xFFC0CB},      {QT_TRANSLATE_NOOP("QLabel", "Plum"), 0xDDA0DD},
    {QT_TRANSLATE_NOOP("QLabel", "Purple"), 0x800080},    {QT_TRANSLATE_NOOP("QLabel", "Red"), 0xFF0000},
    {QT_TRANSLATE_NOOP("QLabel", "Silver"), 0xC0C0C0},    {QT_TRANSLATE_NOOP("QLabel", "Tomato"), 0xFF6347},
    {QT_TRANSLATE_NOOP("QLabel", "Turquoise"), 0x40E0D0}, {QT_TRANSLATE_NOOP("QLabel", "Violet"), 0xEE82EE},
    {QT_TRANSLATE_NOOP("QLabel", "Yellow"), 0xFFFF00},
};

constexpr int kPaletteSize = sizeof(kPalette) / sizeof(kPalette[0]);

// Used from the GUI thread only.
int g_NextColor = 0;

} // namespace

int NextNamedColor(std::wstring& name)
{
    const NamedColor& entry = kPalette[g_NextColor];
    // The remainder keeps the index within the table: after entry 20 it goes from 21 back to 0.
    g_NextColor = (g_NextColor + 1) % kPaletteSize;
    // Translated at each call, so the name follows the language installed at that time.
    name = QCoreApplication::translate("QLabel", entry.name).toStdWString();
    const unsigned red = (entry.rgb >> 16) & 0xFF;
    const unsigned green = (entry.rgb >> 8) & 0xFF;
    const unsigned blue = entry.rgb & 0xFF;
    // Red and blue change places: Coral, 0xFF7F50 in the table, has red FF, green 7F and blue 50
    // and is returned as 0x00507FFF.
    return static_cast<int>(blue << 16 | green << 8 | red);
}

} // namespace Tovo::Utils
