#pragma once
// The rank table: which rank (25 the lowest, 1 the top) a number of rank stars gives, and the stars
// shown inside it.
#include <string>
#include <vector>

namespace Brawler {

struct RankValues {
  int rank = 0;
  int minStars = 0, maxStars = 0;  // the inclusive bracket of rank stars that gives this rank
  int totalStars = 0;              // the rank's number of stars (read for the top rank only)
  std::string img;                 // the emblem (sprite asset path)
  template <class V>
  void Fields(V& v) {
    v("rank", rank);
    v("minStars", minStars);
    v("maxStars", maxStars);
    v("totalStars", totalStars);
    v("img", img);
  }
};

/// The ranks from the lowest to the top one (the last entry, with the highest bracket).
struct RankData {
  std::vector<RankValues> data;
  template <class V>
  void Fields(V& v) {
    v("data", data);
  }

  int GetRank(int rankStars) const;
  int GetRankStars(int rankStars) const;
  /// The emblem of that rank; "" when the table has none.
  std::string GetRankSprite(int rank) const;
  /// Why the table cannot be used ("" when it can): empty, overlapping or unordered brackets.
  std::string Problem() const;
};

}  // namespace Brawler
