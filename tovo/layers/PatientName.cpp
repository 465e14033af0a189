/*
 * Both functions build on one helper that cuts a text at its carets, trims the pieces and appends
 * the non-blank ones to a growing string, so the order of the calls sets the word order.
 */
#include "tovo/layers/PatientName.h"

#include <cstddef>

namespace Tovo::Layers {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// Appends the words of text (its "^" components, trimmed) to words.
void AppendComponents(const std::string& text, std::string& words)
{
    std::size_t begin = 0;
    // With "<=", a text that is empty or ends in a caret gets a pass with an empty piece, which
    // adds nothing; begin then exceeds the size and the loop ends.
    while (begin <= text.size()) {
        std::size_t end = text.find('^', begin);
        if (end == std::string::npos)
            end = text.size();
        std::size_t first = begin, last = end;
        while (first < last && IsBlank(text[first]))
            ++first;
        while (last > first && IsBlank(text[last - 1]))
            --last;
        if (first < last) {
            if (!words.empty())
                words += ' ';
            words.append(text, first, last - first);
        }
        begin = end + 1;
    }
}

} // namespace

std::string PatientNameInWords(const std::string& familyName, const std::string& givenName)
{
    std::string words;
    AppendComponents(familyName, words);
    AppendComponents(givenName, words);
    return words;
}

std::string PatientNameGivenNameFirst(const std::string& familyName, const std::string& givenName)
{
    const std::size_t caret = familyName.find('^');
    std::string given;
    AppendComponents(givenName, given);
    // Components behind the family name follow the separate given text: "Nowak^Anna^Maria" with an
    // empty givenName ends as "Anna Maria Nowak".
    if (caret != std::string::npos)
        AppendComponents(familyName.substr(caret + 1), given);
    std::string family;
    AppendComponents(familyName.substr(0, caret), family);
    return given + ' ' + family;
}

} // namespace Tovo::Layers
