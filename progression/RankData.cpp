/*
 * Looks up the rank, the stars inside it and its emblem in a table of star brackets. The lookups
 * take the last entry as the top bracket, so the table has to rise in list order, which Problem
 * checks.
 */
#include "progression/RankData.h"

namespace Brawler {

int RankData::GetRank(int rankStars) const {
  if (data.empty()) return 0;
  if (rankStars >= data.back().maxStars) return 1;
  for (const RankValues& r : data)
    if (r.minStars <= rankStars && rankStars <= r.maxStars) return r.rank;
  return 0;
}

int RankData::GetRankStars(int rankStars) const {
  if (data.empty()) return rankStars;
  if (rankStars >= data.back().maxStars) return data.back().totalStars - 1;
  const int rank = GetRank(rankStars);
  // The stars shown are the offset into the bracket: in one of 10 to 14, a total of 12 shows 2.
  for (const RankValues& r : data)
    if (r.rank == rank) return rankStars - r.minStars;
  return rankStars;
}

std::string RankData::GetRankSprite(int rank) const {
  for (const RankValues& r : data)
    if (r.rank == rank) return r.img;
  return {};
}

std::string RankData::Problem() const {
  if (data.empty()) return "the rank table is empty";
  for (size_t i = 0; i < data.size(); ++i) {
    const RankValues& r = data[i];
    if (r.minStars > r.maxStars) return "rank " + std::to_string(r.rank) + " has an empty bracket";
    // Comparing neighbours is enough, because each bracket has already passed the check above.
    if (i > 0 && r.minStars <= data[i - 1].maxStars)
      return "rank " + std::to_string(r.rank) + " overlaps the bracket before it";
  }
  if (data.back().rank != 1) return "the last rank of the table is not the top rank 1";
  return {};
}

}  // namespace Brawler
