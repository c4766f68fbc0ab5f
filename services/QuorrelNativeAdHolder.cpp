/*
 * Fills the strip's buttons from files in the data folder, after an optional refresh from the file
 * server. The holder adds one customization component to each button object and numbers it by its
 * place in the list; that number selects the button's files. Each component hides its button, runs
 * Load() to refresh the cache, and ends in ShowCached(), which checks the files on disk and either
 * shows the button or switches its object off. The holder meanwhile polls isLoaded to decide on
 * the background.
 */
#include "services/QuorrelNativeAdHolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/GameLog.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/os/DataFolder.h"
#include "platform/os/Links.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/services/ServicesModule.h"
#include "services/FTP.h"

namespace Brawler {

namespace fs = std::filesystem;

namespace {

constexpr engine::Color Clear{1, 1, 1, 0};
constexpr engine::Color White{1, 1, 1, 1};

// Gives 0 for a missing file, a folder or a failed query, so callers read 0 as "nothing cached";
// an empty file counts the same.
long long FileSize(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return 0;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<long long>(size);
}

// The text is cut to the bytes really read, so a short file gives a short text and an unopened one
// gives an empty text.
std::string ReadPrefix(const std::string& path, size_t bytes) {
  std::ifstream in(path, std::ios::binary);
  std::string text(bytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(bytes));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

const engine::CrossPromotionSettings* Settings() {
  engine::ServicesModule* services = engine::ServicesModule::Find();
  return services ? &services->settings().crossPromotion : nullptr;
}

// The limit is at least 1 KB, whatever the settings hold: a setting of 0 gives 1024 bytes. Without
// a services module it is 4096 KB, which is 4194304 bytes.
long long MaxPictureBytes() {
  const engine::CrossPromotionSettings* settings = Settings();
  return static_cast<long long>(settings ? std::max(1, settings->maxPictureKB) : 4096) * 1024;
}

// Waits for a transfer that the routine's frame keeps alive. The condition holds a plain pointer: a
// shared_ptr captured in a co_await's temporary has its count dropped twice by this compiler.
engine::WaitAwaiter Finished(const engine::FileTransfer* transfer) {
  return engine::Until([transfer] { return transfer->done; });
}

}  // namespace

// partStart is true while the next character must open a new part, which only a letter may do.
// "com.studio.game" passes with three parts; "com" has too few, "com..game" fails at the second
// dot, "com.1game" at the digit, and "com." because it ends with a part still to open.
bool QuorrelNativeAdButtonCustomization::IsPackageId(const std::string& id) {
  if (id.empty() || id.size() > 255) return false;
  bool partStart = true;
  int parts = 1;
  for (char c : id) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
      ++parts;
      continue;
    }
    if (partStart ? !std::isalpha(u) : !(std::isalnum(u) || c == '_')) return false;
    // isalpha and isalnum depend on the locale and may accept bytes from 0x80 up; this keeps the
    // id to ASCII.
    if (u >= 0x80) return false;
    partStart = false;
  }
  return !partStart && parts >= 2;
}

// Trimming comes before the length test, so a line end after the link in its file does not count
// towards the limit. The scheme is compared without regard to case, but the link keeps its own
// spelling.
std::string QuorrelNativeAdButtonCustomization::CleanLink(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::string link = text.substr(begin, end - begin);
  if (link.empty() || link.size() > MaxLinkBytes) return {};
  auto startsWith = [&](const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (link.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(link[i])) != prefix[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return {};
  if (!engine::Links::IsAllowed(link)) return {};
  return link;
}

// Checks run from cheap to costly, and only the first 24 bytes are read: 8 of signature, 4 of
// chunk length, 4 of "IHDR", then 4 each for width and height. Each refusal writes its reason
// through why, which must therefore not be null.
bool QuorrelNativeAdButtonCustomization::PictureFits(const std::string& path, long long maxBytes, std::string* why) {
  const long long size = FileSize(path);
  if (size <= 0) {
    *why = "no picture";
    return false;
  }
  if (size > maxBytes) {
    *why = "the picture has " + std::to_string(size) + " bytes, more than " + std::to_string(maxBytes);
    return false;
  }
  // The PNG signature and its header chunk: the width and height come before any decoding.
  const std::string head = ReadPrefix(path, 24);
  static const char signature[] = "\x89PNG\r\n\x1a\n";
  if (head.size() < 24 || head.compare(0, 8, signature, 8) != 0 || head.compare(12, 4, "IHDR") != 0) {
    *why = "the picture is not a PNG";
    return false;
  }
  // PNG stores numbers with the highest byte first: the bytes 0, 0, 2, 0 give 512. The cast to
  // unsigned char keeps bytes from 0x80 up from turning negative where char is signed.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned long>(static_cast<unsigned char>(head[at])) << 24) |
           (static_cast<unsigned long>(static_cast<unsigned char>(head[at + 1])) << 16) |
           (static_cast<unsigned long>(static_cast<unsigned char>(head[at + 2])) << 8) |
           static_cast<unsigned long>(static_cast<unsigned char>(head[at + 3]));
  };
  const unsigned long width = be32(16), height = be32(20);
  if (width == 0 || height == 0 || width > MaxPictureSide || height > MaxPictureSide) {
    *why = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }
  return true;
}

void QuorrelNativeAdButtonCustomization::OpenURL(const std::string& url) {
  const std::string link = CleanLink(url);
  if (link.empty()) {
    engine::Log::Warning("cross-promotion: a link that is not http or https was not opened");
    return;
  }
  engine::Links::OpenURL(link);
}

// For index 2 the cached files are Image_2.png and Link_2.txt, and the remote ones lie in a folder
// named after the app id. The button stays transparent and deaf to touches until ShowCached() has
// accepted both files.
void QuorrelNativeAdButtonCustomization::Start() {
  const std::string data = engine::DataFolder::Path();
  const engine::CrossPromotionSettings* settings = Settings();
  const std::string appId = settings ? settings->appId : std::string();
  const std::string number = std::to_string(index);
  buttonImagePath = data + "/Image_" + number + ".png";
  buttonStringPath = data + "/Link_" + number + ".txt";
  remoteFileText = appId + "/LinkAndroid_" + number + ".txt";
  remoteFileImage = appId + "/ImageAndroid_" + number + ".png";
  if (!btn) btn = GetComponent<engine::Button>();
  if (!btnImage) btnImage = GetComponent<engine::UiImage>();
  if (btnImage) {
    btnImage->setColor(Clear);
    btnImage->setRaycastTarget(false);
  }
  if (btn) btn->setInteractable(false);
  StartCoroutine(Load());
}

engine::Routine QuorrelNativeAdButtonCustomization::Load() {
  const engine::CrossPromotionSettings* settings = Settings();
  const bool fetch = download && settings && !settings->server.empty();
  if (fetch && !IsPackageId(settings->appId)) {
    engine::Log::Warning("cross-promotion: the app id is not a package id; nothing is fetched");
  } else if (fetch) {
    // The connection object lives in the routine's frame, so it outlasts the waits for its
    // transfers below.
    FTP ftp(settings->server, settings->user, settings->Password());
    co_await engine::NextFrame();
    const long long cached = FileSize(buttonImagePath);
    auto size = ftp.GetLenght(remoteFileImage);
    if (size) co_await Finished(size.get());
    if (!size || !size->ok) {
      // No answer is no size: the picture in the cache stays.
      GameLog::Log("cross-promotion: no size of " + remoteFileImage + "; the cached picture stays");
    } else if (size->size > MaxPictureBytes()) {
      engine::Log::Warning("cross-promotion: " + remoteFileImage + " is " + std::to_string(size->size) +
                           " bytes; it is not fetched");
    } else if (size->size != cached) {
      auto picture = ftp.Download(remoteFileImage, buttonImagePath, size->size);
      if (picture) co_await Finished(picture.get());
    }
    auto text = ftp.Download(remoteFileText, buttonStringPath, -1, static_cast<long long>(MaxLinkBytes) + 64);
    if (text) co_await Finished(text.get());
    co_await engine::NextFrame();
  }
  // Reached on each path, also when fetching is off, refused or failed, so the button then depends
  // on what the cache holds.
  ShowCached();
}

void QuorrelNativeAdButtonCustomization::ShowCached() {
  std::shared_ptr<engine::Sprite> sprite;
  std::string why;
  if (PictureFits(buttonImagePath, MaxPictureBytes(), &why)) {
    sprite = engine::Sprite::FromImage(engine::Image::Load(buttonImagePath));
    if (!sprite) why = "the picture could not be decoded";
  }
  if (sprite && btnImage) btnImage->setSprite(sprite);
  if (FileSize(buttonStringPath) > 0) {
    // Reads 64 bytes more than a link may have, which leaves room for surrounding blanks and still
    // shows an overlong text as too long: of 3000 characters without blanks 2112 are read, and
    // CleanLink() refuses them.
    const std::string text = ReadPrefix(buttonStringPath, MaxLinkBytes + 64);
    link_ = CleanLink(text);
    if (link_.empty())
      engine::Log::Warning("cross-promotion: link " + std::to_string(index) +
                           " is not an http(s) link of at most 2 KB");
  }
  if (link_.empty() || !sprite) {
    // A missing picture is the ordinary state of an empty cache and is not logged; other refusals
    // are.
    if (!sprite && !why.empty() && why != "no picture")
      engine::Log::Warning("cross-promotion: picture " + std::to_string(index) + " refused: " + why);
    gameObject()->SetActive(false);
    return;
  }
  if (btn) {
    // The listener holds its own copy of the link, so it does not depend on this component still
    // being alive.
    const std::string link = link_;
    btn->onClick.AddListener([link] { engine::Links::OpenURL(link); });
    btn->setInteractable(true);
  }
  isLoaded = true;
  if (btnImage) {
    btnImage->setColor(White);
    btnImage->setRaycastTarget(true);
  }
}

// Removes the link file but keeps the picture: the next start needs a fresh link before the button
// can show, while an unchanged picture need not be fetched again. The path is empty if Start() has
// not run, and the error code keeps a failed removal from throwing.
void QuorrelNativeAdButtonCustomization::OnDestroy() {
  std::error_code ec;
  if (!buttonStringPath.empty()) fs::remove(buttonStringPath, ec);
}

void QuorrelNativeAdHolder::Start() {
  if (holder) holder->setColor(Clear);
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject* object = buttons[i].get();
    // A skipped empty slot still uses up its number, so files stay tied to list positions: in a
    // list of A, nothing, C, the last button uses the files numbered 2.
    if (!object) continue;
    auto* button = object->AddComponent<QuorrelNativeAdButtonCustomization>();
    // index and download must be set before the new component's Start() runs, since that builds
    // the file names and begins loading.
    button->index = static_cast<int>(i);
    button->download = download;
    customizations.push_back(button);
  }
  StartCoroutine(WaitForLoaded());
}

// Looks once a frame, the first time before any wait, and stops at the first loaded button. When
// the time is up the background stays clear, even if a button shows later.
engine::Routine QuorrelNativeAdHolder::WaitForLoaded() {
  float elapsed = 0;
  while (elapsed < timeOut) {
    elapsed += engine::Time::deltaTime();
    for (const auto* button : customizations)
      if (button && button->isLoaded) {
        if (holder) holder->setColor(White);
        co_return;
      }
    co_await engine::NextFrame();
  }
}

}  // namespace Brawler
