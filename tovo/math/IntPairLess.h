#pragma once
// Lexicographic order of int pairs.
#include <utility>

namespace Tovo::Math {

/// Lexicographic less-than on pairs of ints.
struct IntPairLess {
  /// True when a comes before b.
  bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
  }
};

} // namespace Tovo::Math
