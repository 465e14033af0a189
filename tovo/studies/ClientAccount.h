#pragma once
// The client-account record a study may carry (lab orders: client, jaw, codes and a date).

#include <cstdint>
#include <string>

namespace Tovo::Studies {

/// The client account of a study: six texts and a date-time.
class ClientAccount {
public:
    /// First part of the client's name.
    std::wstring namePart1;
    /// Second part of the client's name.
    std::wstring namePart2;
    /// "LJ" (lower jaw) or "UJ" (upper jaw).
    std::wstring jaw;
    /// First code; its first three letters, upper-cased, enter the displayed id.
    std::wstring code1;
    /// Second code, used the same way.
    std::wstring code2;
    /// The displayed name and id (the main window appends it to its title).
    std::wstring displayName;
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;

    /// True when every text and number is the same.
    bool operator==(const ClientAccount& other) const;
};

} // namespace Tovo::Studies
