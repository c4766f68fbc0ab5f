#pragma once
// Transfers from a file server over FTP (libcurl's multi interface): the size of a remote file and
// the download of one into a local file. Nothing waits: Poll, once per frame from the services
// module, moves every transfer on and finishes those that are done. The account's password is
// handed to libcurl as an option, never put into an address or a log line.
//
// A download goes to "<local>.part" and is renamed over <local> only when it completed with the
// size expected (when one is given) and within the size cap; otherwise the old file stays.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct FtpAccount {
  /// "ftp://host:port/" (a trailing slash is added when missing).
  std::string server;
  std::string user;
  std::string password;
};

struct FileTransferLimits {
  /// A transfer that takes longer in all fails.
  float timeoutSeconds = 20;
  /// A transfer that moves less than 1 byte a second for this long fails (a stalled server).
  float stallSeconds = 5;
  /// No file larger than this is fetched.
  long long maxBytes = 4 * 1024 * 1024;
};

/// One transfer in flight; the caller keeps the shared pointer and looks at it each frame.
struct FileTransfer {
  enum class Kind { Size, Download };
  Kind kind = Kind::Size;
  std::string remote;
  std::string local;
  long long expectedSize = -1;
  long long maxBytes = -1;
  bool done = false;
  bool ok = false;
  /// The size the server reported (Size), or the bytes written (Download); -1 when unknown.
  long long size = -1;
  std::string error;
};

class FileTransfers {
 public:
  FileTransfers();
  ~FileTransfers();
  FileTransfers(const FileTransfers&) = delete;
  FileTransfers& operator=(const FileTransfers&) = delete;

  void SetLimits(const FileTransferLimits& limits) { limits_ = limits; }
  const FileTransferLimits& limits() const { return limits_; }

  /// Asks for the size of `remote` (a path below the server's root).
  std::shared_ptr<FileTransfer> Size(const FtpAccount& account, const std::string& remote);
  /// Fetches `remote` into `local`; `expectedSize` >= 0 must match what arrives; `maxBytes` > 0
  /// lowers the size cap for this file.
  std::shared_ptr<FileTransfer> Download(const FtpAccount& account, const std::string& remote, const std::string& local,
                                         long long expectedSize = -1, long long maxBytes = -1);
  /// Moves the transfers on without waiting; finishes those that ended.
  void Poll();
  /// Stops every transfer (they finish failed).
  void CancelAll();
  size_t InFlight() const;

 private:
  struct Active;
  std::shared_ptr<FileTransfer> Start(const FtpAccount& account, std::shared_ptr<FileTransfer> transfer);
  void Finish(Active& active, bool ok, const std::string& error);

  void* multi_ = nullptr;
  FileTransferLimits limits_;
  std::vector<std::unique_ptr<Active>> active_;
};

}  // namespace engine
