/*
 * Fills the settings' Shortcuts container with the built-in defaults from a constant table. Each
 * row carries its own key, so the order of the rows and the gaps between their numbers have no
 * effect on the result. Whatever Shortcuts held before is dropped, so customised sequences have to
 * be applied after this has run, not before.
 */
#include "tovo/applicationsettings/Settings.h"

namespace Tovo::ApplicationSettings {

namespace {

// One table row, made only of literals and plain integers so that the whole table can be
// constexpr; the Qt strings are built when the defaults are loaded.
struct ShortcutRow
{
    // The key under which the entry is stored, not its position: the row for 35 stands before the
    // row for 34, and 105 follows 26. It must be unique, because a later row with the same number
    // would overwrite the earlier one.
    int index;
    // Converted with fromLatin1, so it must stay within Latin-1.
    const char* sequence;
    int membership;
};

// The default key sequences in the portable form of Qt's key sequences. Rows of membership 1
// are neither listed in the shortcuts dialog nor stored.
constexpr ShortcutRow kDefaultShortcuts[] = {
    {0, "Ctrl+O", 0}, {1, "Ctrl+P", 0}, {2, "Ctrl+1", 0},
    {3, "Ctrl+2", 0}, {4, "Ctrl+3", 0}, {5, "Ctrl+4", 0},
    {6, "Ctrl+S", 0}, {7, "Ctrl+A", 0}, {8, "Ctrl+C", 0},
    {9, "Ctrl+E", 0}, {10, "Ctrl+R", 2}, {11, "Ctrl+I", 2},
    {12, "Ctrl+Q", 0}, {13, "", 1}, {14, "Shift+P", 0},
    {15, "Shift+W", 0}, {16, "Shift+O", 1}, {17, "Shift+F", 1},
    {18, "Shift+L", 1}, {19, "Shift+R", 1}, {20, "Shift+T", 1},
    {21, "Shift+B", 1}, {22, "Ctrl+B", 1}, {23, "Ctrl+Z", 0},
    {24, "Ctrl+X", 0}, {25, "", 0}, {26, "", 2},
    {105, "", 2}, {107, "", 2}, {27, "T", 0},
    {28, "R", 0}, {29, "S", 0}, {30, "P", 0},
    {31, "", 0}, {32, "", 0}, {33, "", 0},
    {35, "Alt+8", 2}, {34, "Alt+7", 2}, {36, "Alt+6", 1},
    {37, "Alt+4", 0}, {38, "Alt+1", 0}, {39, "Alt+2", 0},
    {40, "Ctrl+Alt+O", 0}, {41, "Ctrl+Alt+F", 0}, {42, "Ctrl+Alt+B", 0},
    {43, "Ctrl+Alt+L", 0}, {44, "Ctrl+Alt+R", 0}, {45, "Ctrl+Alt+T", 0},
    {46, "Ctrl+Alt+V", 0}, {100, "", 1}, {106, "", 0},
    {101, "Ctrl+Shift+A", 0}, {102, "", 0}, {103, "Ctrl+Shift+P", 0},
    {104, "", 0}, {47, "Ctrl+Alt+G", 1}, {48, "Ctrl+Alt+S", 0},
    {49, "Ctrl+Alt+Z", 0}, {50, "Ctrl+Alt+D", 0}, {69, "", 0},
    {70, "", 0}, {71, "", 0}, {72, "", 0},
    {73, "", 0}, {74, "", 0}, {75, "", 0},
    {76, "", 0}, {77, "", 0}, {109, "", 0},
    {110, "", 0}, {111, "", 0}, {112, "", 0},
    {115, "", 0}, {78, "", 0}, {79, "", 1},
    {80, "", 1}, {81, "Shift+M", 1}, {94, "", 0},
    {82, "", 1}, {97, "", 0}, {83, "", 0},
    {84, "", 1}, {98, "", 0}, {87, "", 2},
    {88, "", 2}, {89, "", 2}, {90, "", 2},
    {108, "", 2}, {91, "", 2}, {92, "", 2},
    {93, "", 0}, {95, "Ctrl+H", 0}, {96, "", 1},
    {99, "", 1}, {116, "Ctrl+U", 1}, {117, "Ctrl+N", 1},
    // The keyboard movement of the selected object or implant.
    {119, "Ctrl+Right", 0}, {120, "Ctrl+Left", 0}, {121, "Ctrl+Up", 0},
    {122, "Ctrl+Down", 0}, {123, "Alt+Right", 0}, {124, "Alt+Left", 0},
    {125, "Alt+Up", 0}, {126, "Alt+Down", 0}, {127, "Shift+Up", 0},
    {128, "Shift+Down", 0}, {129, "Shift+Right", 0}, {130, "Shift+Left", 0},
    {131, "Alt+Shift+Up", 0}, {132, "Alt+Shift+Down", 0}, {133, "Alt+Shift+Right", 0},
    {134, "Alt+Shift+Left", 0},
};

} // namespace

// Clearing first also removes entries whose index has no row in the table; assignment alone would
// leave them behind.
void Settings::DefaultShortcuts()
{
    Shortcuts.clear();
    for (const ShortcutRow& row : kDefaultShortcuts)
        Shortcuts[row.index] = Shortcut{QString::fromLatin1(row.sequence), row.membership};
}

} // namespace Tovo::ApplicationSettings
