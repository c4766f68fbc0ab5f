/*
 * Runs FTP size queries and downloads side by side on one libcurl multi handle, with no thread of
 * its own. Size and Download fill in a FileTransfer and hand it to Start, which checks it, sets up
 * an easy handle and stores an Active in active_. Poll drives libcurl, finds the Active behind
 * each finished handle and lets Finish release it, settle the temporary file and publish the
 * result. The caller watches the shared FileTransfer, whose done flag also decides when its entry
 * leaves active_.
 */
#include "platform/services/FileTransfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/core/Log.h"

namespace engine {

namespace {
// libcurl's global setup must precede its other use; the once flag lets several FileTransfers
// objects share a single call.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The server's address without any account part a configuration might carry.
std::string Url(const FtpAccount& account, const std::string& remote) {
  std::string server = account.server;
  if (!server.empty() && server.back() != '/') server += '/';
  std::string path = remote;
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  return server + path;
}
}  // namespace

// The working state behind one FileTransfer. libcurl holds raw pointers to this object and to
// errorText, so it lives in a unique_ptr at a fixed address until its easy handle is cleaned up.
struct FileTransfers::Active {
  std::shared_ptr<FileTransfer> transfer;
  CURL* easy = nullptr;
  std::FILE* file = nullptr;
  std::string partPath;
  long long written = 0;
  long long cap = 0;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {0};

  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* a = static_cast<Active*>(self);
    const size_t bytes = size * count;
    // Checked before writing, so the file cannot grow past the cap: with a cap of 100 and 90
    // written, a block of 10 is stored and a block of 20 refused. The short return makes libcurl
    // fail the transfer, and overCap lets Poll name the reason.
    if (a->written + static_cast<long long>(bytes) > a->cap) {
      a->overCap = true;
      return 0;  // ends the transfer
    }
    if (!a->file || std::fwrite(data, 1, bytes, a->file) != bytes) return 0;
    a->written += static_cast<long long>(bytes);
    return bytes;
  }
};

FileTransfers::FileTransfers() {
  GlobalInit();
  multi_ = curl_multi_init();
}

FileTransfers::~FileTransfers() {
  CancelAll();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

size_t FileTransfers::InFlight() const { return active_.size(); }

std::shared_ptr<FileTransfer> FileTransfers::Size(const FtpAccount& account, const std::string& remote) {
  auto t = std::make_shared<FileTransfer>();
  t->kind = FileTransfer::Kind::Size;
  t->remote = remote;
  return Start(account, t);
}

std::shared_ptr<FileTransfer> FileTransfers::Download(const FtpAccount& account, const std::string& remote,
                                                      const std::string& local, long long expectedSize,
                                                      long long maxBytes) {
  auto t = std::make_shared<FileTransfer>();
  t->kind = FileTransfer::Kind::Download;
  t->remote = remote;
  t->local = local;
  t->expectedSize = expectedSize;
  t->maxBytes = maxBytes;
  return Start(account, t);
}

// A failure here does not give a null pointer: the caller gets the same transfer back, already
// done and with its error set.
std::shared_ptr<FileTransfer> FileTransfers::Start(const FtpAccount& account, std::shared_ptr<FileTransfer> t) {
  auto a = std::make_unique<Active>();
  a->transfer = t;
  // A request can lower the general limit but not raise it: under a limit of 4 MiB, asking for 10
  // MiB still gives 4 MiB, and -1 gives the limit itself.
  a->cap = t->maxBytes > 0 ? std::min(t->maxBytes, limits_.maxBytes) : limits_.maxBytes;
  auto fail = [&](const std::string& error) {
    t->done = true;
    t->error = error;
    Log::Warning("file transfer of " + t->remote + ": " + error);
    return t;
  };
  if (!multi_) return fail("no transfer service");
  if (account.server.rfind("ftp://", 0) != 0 && account.server.rfind("ftps://", 0) != 0)
    return fail("the server's address is not ftp://");
  if (t->kind == FileTransfer::Kind::Download) {
    // Refused before a file is opened, so nothing on disk changes. An unknown size (-1) passes and
    // is left to the checks during the transfer.
    if (t->expectedSize > a->cap) return fail("the file is larger than " + std::to_string(a->cap) + " bytes");
    a->partPath = t->local + ".part";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(t->local).parent_path(), ec);
    a->file = std::fopen(a->partPath.c_str(), "wb");
    if (!a->file) return fail("the temporary file could not be made");
  }
  a->easy = curl_easy_init();
  if (!a->easy) return fail("no transfer handle");
  CURL* e = a->easy;
  const std::string url = Url(account, t->remote);
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(e, CURLOPT_USERNAME, account.user.c_str());
  curl_easy_setopt(e, CURLOPT_PASSWORD, account.password.c_str());
  curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);   // binary
  curl_easy_setopt(e, CURLOPT_FTP_USE_EPSV, 1L);   // passive
  curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);  // the connection is kept for the next request
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeoutSeconds * 1000));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.stallSeconds * 1000));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // libcurl takes whole seconds here and reads 0 as no check at all, so a stall limit of 0.5
  // becomes 1.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1.0f, limits_.stallSeconds)));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a->errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, a.get());
  if (t->kind == FileTransfer::Kind::Size) {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);  // SIZE, no RETR
    // The headers libcurl makes up for a size query are not wanted (by default they go to stdout).
    curl_easy_setopt(
        e, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
    curl_easy_setopt(
        e, CURLOPT_HEADERFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
  } else {
    // Lets libcurl refuse a file whose size it learns beforehand; OnData holds the same cap when
    // the size is not known.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(a->cap));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Active::OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, a.get());
  }
  // The entry is not in active_ yet, so Finish will not reach it; the handle and the temporary
  // file are released here instead.
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    curl_easy_cleanup(e);
    a->easy = nullptr;
    if (a->file) std::fclose(a->file);
    std::remove(a->partPath.c_str());
    return fail("the transfer could not be started");
  }
  active_.push_back(std::move(a));
  return t;
}

void FileTransfers::Poll() {
  if (!multi_ || active_.empty()) return;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Active* a = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&a));
    if (!a) continue;
    // Copied out before Finish runs, because libcurl's message is no longer valid once its handle
    // is removed.
    const CURLcode result = message->data.result;
    FileTransfer& t = *a->transfer;
    if (result != CURLE_OK) {
      std::string error = a->overCap ? "the file is larger than " + std::to_string(a->cap) + " bytes"
                                     : std::string(*a->errorText ? a->errorText : curl_easy_strerror(result));
      Finish(*a, false, error);
      continue;
    }
    if (t.kind == FileTransfer::Kind::Size) {
      curl_off_t length = -1;
      curl_easy_getinfo(a->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      t.size = length;
      // A server that answered no SIZE gives no length: that is a failure, never a size of 0.
      Finish(*a, length >= 0, length >= 0 ? std::string() : "the server reported no size");
    } else {
      t.size = a->written;
      // A transfer libcurl calls successful still fails when the count differs, such as 900 bytes
      // of 1000; a negative expectedSize skips the comparison.
      if (t.expectedSize >= 0 && a->written != t.expectedSize)
        Finish(*a, false, "got " + std::to_string(a->written) + " bytes of " + std::to_string(t.expectedSize));
      else
        Finish(*a, true, {});
    }
  }
  std::erase_if(active_, [](const std::unique_ptr<Active>& a) { return a->transfer->done; });
}

// Ends one transfer but leaves active_ alone, so CancelAll can call it while looping over the
// vector. The handle goes first, so libcurl stops using the file; the file is closed before the
// rename, so its buffered bytes are written out. A failed close or rename turns success into
// failure, and the temporary file is then removed.
void FileTransfers::Finish(Active& a, bool ok, const std::string& error) {
  FileTransfer& t = *a.transfer;
  if (a.easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), a.easy);
    curl_easy_cleanup(a.easy);
    a.easy = nullptr;
  }
  if (a.file) {
    if (std::fclose(a.file) != 0) ok = false;
    a.file = nullptr;
    std::error_code ec;
    if (ok) {
      std::filesystem::rename(a.partPath, t.local, ec);
      if (ec) ok = false;
    }
    if (!ok) std::filesystem::remove(a.partPath, ec);
  }
  t.ok = ok;
  t.error = error;
  t.done = true;
  if (!ok) Log::Warning("file transfer of " + t.remote + ": " + (error.empty() ? "failed" : error));
}

void FileTransfers::CancelAll() {
  for (auto& a : active_) Finish(*a, false, "cancelled");
  active_.clear();
}

}  // namespace engine
