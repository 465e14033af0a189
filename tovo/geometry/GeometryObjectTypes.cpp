/*
 * Tells what sort of object an id belongs to, either by comparing the whole id with a range or by
 * comparing its kind, the id without its low byte, with fixed numbers. The tests depend on the id
 * alone and share no state. They are not exclusive: 0x1F400 has kind 500 and is a wafer id, yet it
 * also lies in the mandible range and below the jaw limit, so a caller that must tell these apart
 * tests the narrower kind first.
 */
#include "tovo/geometry/GeometryObjectTypes.h"

namespace Tovo::Geometry {

namespace {

// A negative id turns into a very large number, so it fails the upper limits of the ranges: -1
// becomes 0xFFFFFFFF and is no maxilla id.
uint32_t Unsigned(int id)
{
    return static_cast<uint32_t>(id);
}

bool InRange(int id, uint32_t first, uint32_t last)
{
    return Unsigned(id) >= first && Unsigned(id) <= last;
}

} // namespace

uint32_t GeometryObjectTypes::GetKind(int id) { return Unsigned(id) >> 8; }

int GeometryObjectTypes::GetMaxillaLastObjectId() { return 0xFF00; }
int GeometryObjectTypes::GetMandibleFirstObjectId() { return 0x10000; }
int GeometryObjectTypes::GetMandibleLastObjectId() { return 0x1FF00; }
int GeometryObjectTypes::GetWaferObjectId() { return 0x1F400; }
int GeometryObjectTypes::GetDrillGuideObjectId() { return 0x1F500; }
int GeometryObjectTypes::GetAdditionalObjectBaseId() { return 0x20000; }
int GeometryObjectTypes::GetFirstStudyObjectId() { return 0x20001; }
int GeometryObjectTypes::GetFirstStudyLastObjectId() { return 0x20200; }
int GeometryObjectTypes::GetSecondStudyObjectId() { return 0x20201; }
int GeometryObjectTypes::GetSecondStudyLastObjectId() { return 0x20400; }
uint32_t GeometryObjectTypes::GetLastObjectId() { return 0xFFFFFFFEu; }

bool GeometryObjectTypes::IsMaxillaId(int id) { return Unsigned(id) < 0xFF00u; }
bool GeometryObjectTypes::IsMaxillaModelId(int id) { return Unsigned(id) < 0x100u; }
bool GeometryObjectTypes::IsMaxillaGingivaId(int id) { return GetKind(id) == 7; }
bool GeometryObjectTypes::IsMandibleId(int id) { return Unsigned(id) >= 0x10000u && Unsigned(id) < 0x1FF00u; }
bool GeometryObjectTypes::IsMandibleModelId(int id) { return GetKind(id) == 256; }
bool GeometryObjectTypes::IsMandibleGingivaId(int id) { return GetKind(id) == 263; }

bool GeometryObjectTypes::IsToothId(int id)
{
    // Lower teeth are shifted by 256: tooth 31 has kind 287, so its ids run from 0x11F00 to
    // 0x11FFF.
    const uint32_t kind = GetKind(id);
    return (kind >= 11 && kind <= 18) || (kind >= 21 && kind <= 28) || (kind >= 287 && kind <= 294) ||
           (kind >= 297 && kind <= 304);
}

bool GeometryObjectTypes::IsThirdMolarId(int id)
{
    const uint32_t kind = GetKind(id);
    return kind == 18 || kind == 28 || kind == 294 || kind == 304;
}

bool GeometryObjectTypes::IsClippedTeethId(int id)
{
    const uint32_t kind = GetKind(id);
    return kind == 6 || kind == 262;
}

bool GeometryObjectTypes::IsWaferId(int id) { return GetKind(id) == 500; }
bool GeometryObjectTypes::IsDrillGuideId(int id) { return GetKind(id) == 501; }
bool GeometryObjectTypes::IsJawObjectId(int id) { return Unsigned(id) < 0x20000u; }

bool GeometryObjectTypes::IsComparisonMaxillaId(int id)
{
    return InRange(id, 0x20001u, 0x20100u) || InRange(id, 0x20201u, 0x20300u);
}

bool GeometryObjectTypes::IsComparisonMandibleId(int id)
{
    return InRange(id, 0x20101u, 0x20200u) || InRange(id, 0x20301u, 0x20400u);
}

} // namespace Tovo::Geometry
