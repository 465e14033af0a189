#pragma once
// The implant models a new user's library starts with.

#include "tovo/implants/ImplantSettings.h"

#include <memory>
#include <vector>

namespace Tovo::Implants {

/// Generic implant bodies of the common diameters (3.3, 3.75, 4.2 and 5 mm) and lengths (8, 10,
/// 11.5 and 13 mm), producer "Generic", line "Bone level", named "<diameter> x <length>": a
/// platform collar, a straight body and a rounded-off apex. Models of one diameter have the same
/// width and models of one length the same length, so the library's next-size steps walk them.
class GenericImplants {
public:
    /// The sixteen models, ordered by diameter, then length.
    static std::vector<std::unique_ptr<ImplantSettings>> Models();
};

} // namespace Tovo::Implants
