/*
 * Builds the starter set of implant models by crossing four diameters with four lengths, filling
 * only the body layer of each fresh definition. The outer loop runs over diameters, which gives
 * the order the header promises.
 */
#include "tovo/implants/GenericImplants.h"

#include "tovo/implants/ImplantLayer.h"

#include <QString>

namespace Tovo::Implants {

std::vector<std::unique_ptr<ImplantSettings>> GenericImplants::Models()
{
    // Collar height and apex height in millimetres; the apex narrows to 60 % of the radius, the
    // body just above it to 92 %.
    constexpr double Collar = 0.8;
    constexpr double Apex = 1.5;
    std::vector<std::unique_ptr<ImplantSettings>> models;
    for (const double diameter : {3.3, 3.75, 4.2, 5.0}) {
        const double radius = diameter / 2.0;
        for (const double length : {8.0, 10.0, 11.5, 13.0}) {
            auto model = std::make_unique<ImplantSettings>();
            model->SetProducer(L"Generic");
            model->SetLine(L"Bone level");
            // The numbers are written in their shortest form, so 5.0 and 8.0 give "5 x 8".
            model->SetName(QStringLiteral("%1 x %2").arg(diameter).arg(length).toStdWString());
            model->SetColor(Math::Color(0.78f, 0.78f, 0.8f, 1.0f));
            ImplantLayer* body = model->GetLayer(0);
            // The three heights add up to the length: 10 mm gives 0.8, 7.7 and 1.5. They need four
            // radii, one per segment boundary; diameter 4.2 gives 2.1, 2.1, 1.932 and 1.26.
            body->SetHeights({Collar, length - Collar - Apex, Apex});
            body->SetRadii({radius, radius, radius * 0.92, radius * 0.6});
            models.push_back(std::move(model));
        }
    }
    return models;
}

} // namespace Tovo::Implants
