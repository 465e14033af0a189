#pragma once
// The patient's name as the program shows it (window title, import question, print wizards and
// their reports).

#include <string>

namespace Tovo::Layers {

/// The components of the DICOM person name (family name first, separated by "^"; the reader
/// splits a comma-separated given name off into its own text) as words joined by one blank,
/// blank components left out; empty when no component has text.
std::string PatientNameInWords(const std::string& familyName, const std::string& givenName);

/// The same words with the given names first: the given name text and the components after the
/// family name ("Nowak^Anna" gives "Anna"), then one blank and the family name ("Anna Nowak");
/// a single blank when there is no name.
std::string PatientNameGivenNameFirst(const std::string& familyName, const std::string& givenName);

} // namespace Tovo::Layers
