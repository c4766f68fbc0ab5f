/*
 * Fills the game's page into a configured share address, asks the browser to open it and then
 * hands control back through the caller's callback.
 */
#include "services/SocialShare.h"

#include "platform/core/Log.h"
#include "platform/os/Links.h"

namespace Brawler {

std::string SocialShare::ShareAddress(const std::string& address) const {
  std::string page = address;
  const std::string mark = kLinkMark;
  const std::string link = engine::Links::EncodeComponent(sharedLink);
  // The search resumes after the link just put in, so inserted text is not scanned again and the
  // loop ends.
  for (size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + link.size()))
    page.replace(at, mark.size(), link);
  return page;
}

void SocialShare::Post(const std::string& address, const std::function<void()>& callback) {
  if (!address.empty() && !engine::Links::OpenURL(ShareAddress(address)))
    engine::Log::Warning("SocialShare: the share page could not be opened");
  // Runs even for an empty address or a failed opening, so a waiting caller goes on.
  if (callback) callback();
}

void SocialShare::PostToFacebook(const std::function<void()>& callback) { Post(facebookAddress, callback); }
void SocialShare::PostOnInstagram(const std::function<void()>& callback) { Post(instagramAddress, callback); }

}  // namespace Brawler
