#pragma once
// A record saved while saves are held (SavePoints), kept beside the text held for its file: reading
// the record back while that very text is still held takes the kept record instead of deciphering
// and parsing the text again (what the text reads back to, since the record wrote all of it). Any
// other text held or on disk for the file reads the usual way.
#include <string>

#include "foundation/SavePoints.h"

namespace Brawler {

template <class T>
class HeldRecordMemo {
 public:
  /// After `record` was saved to `filePath`: kept while its save is held (forgotten when it went through).
  void Saved(const std::string& filePath, const T& record) {
    const std::string* held = SavePoints::HeldText(filePath);
    if (!held) {
      Forget();
      return;
    }
    filePath_ = filePath;
    text_ = *held;
    record_ = record;
    kept_ = true;
  }
  /// The kept record when the text held for `filePath` is still the one it was kept with, else null.
  const T* Find(const std::string& filePath) const {
    if (!kept_ || filePath != filePath_) return nullptr;
    const std::string* held = SavePoints::HeldText(filePath);
    return held && *held == text_ ? &record_ : nullptr;
  }
  void Forget() {
    kept_ = false;
    text_.clear();
  }

 private:
  std::string filePath_;
  std::string text_;
  T record_{};
  bool kept_ = false;
};

}  // namespace Brawler
