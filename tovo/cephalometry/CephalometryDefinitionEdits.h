#pragma once
// Edits of a cephalometry definition that keep its references right: the records refer to each
// other by position, so a record that moves or goes takes the references to it along.

namespace Tovo::Cephalometry {

class Cephalometry;

/// Whether a point, line or function of the definition refers to the point (or line) at index.
bool IsPointReferenced(const Cephalometry& definition, int index);
bool IsLineReferenced(const Cephalometry& definition, int index);
/// Exchanges the points at first and second and every reference to them; nothing unless both
/// are in range.
void ExchangePoints(Cephalometry& definition, int first, int second);
/// Destroys the point (or line) at index and moves every reference to a later one up with it;
/// references to the record itself are the caller's to avoid. Nothing out of range.
void DeletePoint(Cephalometry& definition, int index);
void DeleteLine(Cephalometry& definition, int index);

} // namespace Tovo::Cephalometry
