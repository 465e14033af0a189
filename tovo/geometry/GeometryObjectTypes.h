#pragma once
// The object id scheme of scene meshes: id = kind × 256 + index.

#include <cstdint>

namespace Tovo::Geometry {

/// Ranges and tests of the object ids. The kind is the id shifted right by 8; tooth kinds are
/// the FDI numbers (upper teeth) and 256 + FDI (lower teeth). Ids compare as unsigned numbers.
class GeometryObjectTypes
{
public:
    /// Kind of an id (id >> 8, unsigned).
    static uint32_t GetKind(int id);

    /// 0xFF00: maxilla objects lie below it.
    static int GetMaxillaLastObjectId();
    /// 0x10000: first mandible object id.
    static int GetMandibleFirstObjectId();
    /// 0x1FF00: mandible objects lie below it.
    static int GetMandibleLastObjectId();
    /// 0x1F400: the first wafer id.
    static int GetWaferObjectId();
    /// 0x1F500: the first drill-guide id.
    static int GetDrillGuideObjectId();
    /// 0x20000: additional (non-jaw) objects lie above it.
    static int GetAdditionalObjectBaseId();
    /// 0x20001: first object of the first compared study.
    static int GetFirstStudyObjectId();
    /// 0x20200: last object of the first compared study.
    static int GetFirstStudyLastObjectId();
    /// 0x20201: first object of the second compared study.
    static int GetSecondStudyObjectId();
    /// 0x20400: last object of the second compared study.
    static int GetSecondStudyLastObjectId();
    /// 0xFFFFFFFE: the last object id (callers pair it with 0 to mean all objects).
    static uint32_t GetLastObjectId();

    /// id < 0xFF00.
    static bool IsMaxillaId(int id);
    /// id < 0x100.
    static bool IsMaxillaModelId(int id);
    /// Kind 7.
    static bool IsMaxillaGingivaId(int id);
    /// 0x10000 ≤ id < 0x1FF00.
    static bool IsMandibleId(int id);
    /// Kind 256.
    static bool IsMandibleModelId(int id);
    /// Kind 263.
    static bool IsMandibleGingivaId(int id);
    /// Kind in 11–18, 21–28, 287–294 or 297–304.
    static bool IsToothId(int id);
    /// Kind 18, 28, 294 or 304.
    static bool IsThirdMolarId(int id);
    /// Kind 6 or 262.
    static bool IsClippedTeethId(int id);
    /// Kind 500.
    static bool IsWaferId(int id);
    /// Kind 501.
    static bool IsDrillGuideId(int id);
    /// id < 0x20000.
    static bool IsJawObjectId(int id);
    /// 0x20001–0x20100 or 0x20201–0x20300.
    static bool IsComparisonMaxillaId(int id);
    /// 0x20101–0x20200 or 0x20301–0x20400.
    static bool IsComparisonMandibleId(int id);
};

} // namespace Tovo::Geometry
