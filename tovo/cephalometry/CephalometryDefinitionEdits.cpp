#include "tovo/cephalometry/CephalometryDefinitionEdits.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryDefinitionFile.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"

#include <functional>
#include <memory>

namespace Tovo::Cephalometry {

namespace {

/// Visits every reference of the definition with what it designates ('p' a point, 'l' a line);
/// the records are the definition's own, which the visitor may change.
void ForEachReference(const Cephalometry& definition, const std::function<void(int&, char)>& visit)
{
    for (int i = 0; i < definition.GetPointCount(); ++i) {
        CephalometryPoint& p = *definition.GetPoint(i);
        // A projection is of point Arg2 onto line Arg1; a midpoint joins two points, a crossing
        // two lines.
        if (p.kind >= 1 && p.kind <= 3) {
            visit(p.arg1, p.kind == 2 ? 'p' : 'l');
            visit(p.arg2, p.kind == 3 ? 'l' : 'p');
        }
    }
    for (int i = 0; i < definition.GetLineCount(); ++i) {
        CephalometryLine& l = *definition.GetLine(i);
        visit(l.p1, 'p');
        visit(l.p2, 'p');
    }
    for (int i = 0; i < definition.GetFunctionCount(); ++i) {
        CephalometryFunction& f = *definition.GetFunction(i);
        int* args[4] = {&f.arg1, &f.arg2, &f.arg3, &f.arg4};
        for (int a = 0; a < 4; ++a)
            if (const char kind = GetArgumentKind(f.task, a); kind != '-')
                visit(*args[a], kind);
    }
}

bool IsReferenced(const Cephalometry& definition, int index, char kind)
{
    bool found = false;
    ForEachReference(definition, [&](int& reference, char designates) {
        found = found || (designates == kind && reference == index);
    });
    return found;
}

/// Moves the references of the kind to records after index up one place.
void CloseGap(Cephalometry& definition, int index, char kind)
{
    ForEachReference(definition, [&](int& reference, char designates) {
        if (designates == kind && reference > index)
            --reference;
    });
}

} // namespace

bool IsPointReferenced(const Cephalometry& definition, int index) { return IsReferenced(definition, index, 'p'); }

bool IsLineReferenced(const Cephalometry& definition, int index) { return IsReferenced(definition, index, 'l'); }

void ExchangePoints(Cephalometry& definition, int first, int second)
{
    if (!definition.GetPoint(first) || !definition.GetPoint(second))
        return;
    definition.SwapPoints(first, second);
    ForEachReference(definition, [&](int& reference, char designates) {
        if (designates != 'p')
            return;
        if (reference == first)
            reference = second;
        else if (reference == second)
            reference = first;
    });
}

void DeletePoint(Cephalometry& definition, int index)
{
    std::unique_ptr<CephalometryPoint> removed(definition.RemovePointAt(index));
    if (removed)
        CloseGap(definition, index, 'p');
}

void DeleteLine(Cephalometry& definition, int index)
{
    std::unique_ptr<CephalometryLine> removed(definition.RemoveLineAt(index));
    if (removed)
        CloseGap(definition, index, 'l');
}

} // namespace Tovo::Cephalometry
