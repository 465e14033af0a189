/*
 * Compares two accounts through tuples of references, so no text is copied and the first differing
 * field settles the result.
 */
#include "tovo/studies/ClientAccount.h"

#include <tuple>

namespace Tovo::Studies {

bool ClientAccount::operator==(const ClientAccount& other) const
{
    auto fields = [](const ClientAccount& a) {
        return std::tie(a.namePart1, a.namePart2, a.jaw, a.code1, a.code2, a.displayName, a.year, a.month,
                        a.day, a.hour, a.minute, a.second);
    };
    return fields(*this) == fields(other);
}

} // namespace Tovo::Studies
