#pragma once
// The social-network posts of the hero store's share buttons. A post opens the network's share page
// in the player's browser and reports back at once (the game cannot see whether the player really
// posted). The pages are configuration: a fixed address per network, in which "{link}" stands for
// the game's own page, put in encoded; nothing else from outside goes into the address. An empty
// address opens nothing.
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace Brawler {

class SocialShare : public engine::Component {
 public:
  static constexpr const char* kLinkMark = "{link}";

  std::string facebookAddress = "https://www.facebook.com/sharer/sharer.php?u={link}";
  std::string instagramAddress = "https://www.instagram.com/";
  std::string sharedLink = "https://play.google.com/store/apps/details?id=com.norvane.brawlerdevur";

  /// Opens the share page and runs the callback at once, when there is one.
  void PostToFacebook(const std::function<void()>& callback);
  void PostOnInstagram(const std::function<void()>& callback);

  /// The page a post opens: the address with the encoded game link in place of "{link}".
  std::string ShareAddress(const std::string& address) const;

  template <class V>
  void Fields(V& v) {
    v("facebookAddress", facebookAddress);
    v("instagramAddress", instagramAddress);
    v("sharedLink", sharedLink);
  }

 private:
  void Post(const std::string& address, const std::function<void()>& callback);
};

}  // namespace Brawler
